/*
 * Gathers the question's text line by line and derives the buttons from two independent flags.
 */
#include "TransferQuestion.h"

#include "texts/ProgramTexts.h"

TTransferQuestion::TTransferQuestion() : FText(TransferConfirmationText()) {}

void TTransferQuestion::Add(const QString &line)
{
    FText += QStringLiteral("\r\n\r\n") + line;
}

void TTransferQuestion::Warn(const QString &line)
{
    // Nothing resets the flag: after one warning, later plain lines leave Nein the default.
    Add(line);
    FDoubtful = true;
}

TMsgDlgButtons TTransferQuestion::Buttons() const
{
    if (FPresent)
        return FDoubtful ? TMsgDlgButtons::mbMissingAllNoDefaultNo : TMsgDlgButtons::mbMissingAllNo;
    return FDoubtful ? TMsgDlgButtons::mbYesNoDefaultNo : TMsgDlgButtons::mbYesNo;
}
