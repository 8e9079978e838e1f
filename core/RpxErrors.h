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

// An error that stopped the reading of a month file, with where it stopped:
// the file as the folder lists it, and the line (0 when the file as a whole
// failed).
class EReadingError : public ERpxError
{
public:
    explicit EReadingError(QString message, QString fileName = QString(), int line = 0)
        : ERpxError(std::move(message)), FFileName(std::move(fileName)), FLine(line)
    {
    }

    const QString &FileName() const noexcept { return FFileName; }
    int Line() const noexcept { return FLine; }

private:
    QString FFileName;
    int FLine;
};

// A month file that cannot be opened or read.
class EFOpenError : public EReadingError
{
public:
    using EReadingError::EReadingError;
};

// A filled day line with too few fields.
class EListError : public EReadingError
{
public:
    using EReadingError::EReadingError;
};
