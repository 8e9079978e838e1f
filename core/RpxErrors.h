#pragma once

#include <QString>

#include <exception>

// Errors carry the German text the user sees. A command stops where the error
// arose; the one guard at the window (or the CLI's main) shows the text.
class ERpxError : public std::exception
{
public:
    explicit ERpxError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

    const QString &Message() const noexcept { return FMessage; }
    const char *what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A month file that cannot be opened or read.
class EFOpenError : public ERpxError
{
public:
    using ERpxError::ERpxError;
};

// A filled day line with too few fields.
class EListError : public ERpxError
{
public:
    using ERpxError::ERpxError;
};
