#pragma once

#include "texts/ProgramTexts.h"

#include <QString>

#include <exception>

// Errors carry the German text the user sees. A command stops where the error
// arose; the one guard at the window (or the CLI's main) shows the text.
class ERpxError : public std::exception
{
public:
    explicit ERpxError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

    const QString &Message() const noexcept { return FMessage; }
    // The message as `reader` reads it: the window's is Message(); an error
    // whose advice speaks of choosing a file words it for the command line.
    virtual QString MessageFor(TReader reader) const
    {
        Q_UNUSED(reader);
        return FMessage;
    }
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
    // A message made of parts, so that a reader of many folders can name the
    // folder in it: `headline` is the fixed German text, `cause` what we add
    // below the line that names the file (empty for nothing).
    EReadingError(QString message, QString headline, QString cause, QString fileName, int line)
        : ERpxError(std::move(message)), FFileName(std::move(fileName)), FLine(line),
          FHeadline(std::move(headline)), FCause(std::move(cause))
    {
    }

    const QString &FileName() const noexcept { return FFileName; }
    int Line() const noexcept { return FLine; }
    // Empty when the message was not made of parts.
    const QString &Headline() const noexcept { return FHeadline; }
    const QString &Cause() const noexcept { return FCause; }

private:
    QString FFileName;
    int FLine;
    QString FHeadline;
    QString FCause;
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

// A user folder whose entries cannot be listed. FileName() is the folder.
class EFolderError : public EReadingError
{
public:
    using EReadingError::EReadingError;
};
