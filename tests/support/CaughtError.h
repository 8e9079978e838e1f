#pragma once

// Runs a piece of work that is meant to fail and hands back what it threw, so
// that a test states what it expects of the error instead of repeating
// try / fail / catch.

#include <optional>
#include <utility>

// The error of type TError that `work` threw, or nothing when it finished.
// Errors of other types pass through and fail the test on their own.
template <typename TError, typename TWork> std::optional<TError> CaughtError(TWork &&work)
{
    try {
        std::forward<TWork>(work)();
    } catch (const TError &error) {
        return error;
    }
    return std::nullopt;
}
