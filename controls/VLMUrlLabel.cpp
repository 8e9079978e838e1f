/*
 * Shows a preset web address as a label, opens it when clicked and emits OpenFailed if that fails.
 */
#include "VLMUrlLabel.h"

#include "VLMDesktop.h"
#include "VLMLinkSettings.h"

TVLMUrlLabel::TVLMUrlLabel(QWidget *parent) : TVLMClickLabel(parent)
{
    FUrl = QString::fromLatin1(VLMLinkSettings::WebAddress);
    setText(FUrl);
    setToolTip(QStringLiteral("Velmora-Online..."));
}

void TVLMUrlLabel::Click()
{
    TVLMClickLabel::Click();
    if (!OpenTarget(FUrl))
        emit OpenFailed(FUrl);
}
