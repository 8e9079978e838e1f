/*
 * Asks for consent to a transfer and turns the answer into "go on" (no value) or an exit status. A
 * stdin that is no terminal is refused before anything is asked, so a script never waits here for
 * an answer.
 */
#include "TerminalQuestion.h"

#include "CliCommon.h"
#include "CommandTable.h"
#include "JsonOutcome.h"
#include "texts/ProgramTexts.h"

#include <QByteArray>

#include <cstdio>

#include <unistd.h>

namespace {

// A line from stdin without its line break; empty at the end of input.
QString ReadAnswer()
{
    QByteArray line;
    // The int keeps EOF distinct from every byte. Decoding waits for the whole line, so multi-byte
    // characters stay together.
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin))
        line += char(c);
    return QString::fromLocal8Bit(line).trimmed();
}

// Anything but the four words is a no, an empty line and the end of input included; case does not
// matter.
bool Confirmed()
{
    // The window's question, with the terminal's line breaks.
    const QString question =
        TransferConfirmationText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fputs((question + QStringLiteral(" [j/N] ")).toUtf8().constData(), stderr);
    std::fflush(stderr);
    const QString answer = ReadAnswer().toLower();
    return answer == u"j" || answer == u"ja" || answer == u"y" || answer == u"yes";
}

} // namespace

std::optional<int> RefusedAtTheQuestion(const QString &facts, TJsonOutcome &outcome)
{
    if (!isatty(STDIN_FILENO)) {
        outcome.Refuse(QStringLiteral("confirmation"),
                       QStringLiteral("Die Übertragung muss bestätigt werden. Ohne Terminal "
                                      "bestätigen Sie sie mit --yes."));
        return ExitError;
    }
    WriteErr(facts);
    if (Confirmed())
        return std::nullopt;
    outcome.Refuse(QStringLiteral("cancelled"),
                   QStringLiteral("Abgebrochen. ") + NothingWrittenText());
    return ExitOk;
}
