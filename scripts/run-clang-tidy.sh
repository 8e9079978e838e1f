#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the program's own
# sources (dates/, core/, cli/, controls/, help/, app/), two at a time, with
# the compile commands of a configured build. Any finding fails.
#   scripts/run-clang-tidy.sh [BUILD_DIR]     (default: build)
# The generated sources (moc, ui_*.h, the resources) are not ours to change;
# the tests are left out to keep CI's time: they would double the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
if [[ ! -f $build/compile_commands.json ]]; then
  echo "run-clang-tidy: no $build/compile_commands.json; configure the build first" >&2
  exit 1
fi
mapfile -t files < <(git ls-files 'dates/*.cpp' 'core/*.cpp' 'cli/*.cpp' 'controls/*.cpp' \
                                  'help/*.cpp' 'app/*.cpp')
# clang counts the warnings it suppressed in Qt's headers on stderr; only the
# findings are worth reading.
printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P 2 "$tidy" -p "$build" --quiet 2> >(grep -Ev '^[0-9]+ warnings? generated\.$' >&2)
