/*
 * Shows the default address as caption and opens it as a mail target when clicked.
 */
#include "VLMMailLabel.h"

#include "VLMDesktop.h"
#include "VLMLinkSettings.h"

TVLMMailLabel::TVLMMailLabel(QWidget *parent) : TVLMClickLabel(parent)
{
    FMailAdress = QStringLiteral("mailto:") + QString::fromLatin1(VLMLinkSettings::MailAddress);
    setText(QString::fromLatin1(VLMLinkSettings::MailAddress));
    setToolTip(QStringLiteral("Nachricht an Velmora..."));
}

void TVLMMailLabel::Click()
{
    // The target is read after the handlers, so they may still change it.
    TVLMClickLabel::Click();
    if (!OpenTarget(FMailAdress))
        emit OpenFailed(FMailAdress);
}
