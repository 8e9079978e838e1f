#pragma once

// A link label that opens a "mailto:" address when clicked.

#include "VLMHoverLabel.h"

class TVLMMailLabel : public TVLMClickLabel
{
    Q_OBJECT
    Q_PROPERTY(QString MailAdress READ MailAdress WRITE SetMailAdress)

public:
    explicit TVLMMailLabel(QWidget *parent = nullptr);

    // The whole target, "mailto:" included.
    QString MailAdress() const { return FMailAdress; }
    // Changes only the target; the caption stays as it is.
    void SetMailAdress(const QString &value) { FMailAdress = value; }

    // Runs the click handlers first, then opens the address.
    void Click() override;
    QString Target() const override { return FMailAdress; }

private:
    QString FMailAdress;
};
