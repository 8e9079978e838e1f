#pragma once

// A link label that opens a web address when clicked.

#include "VLMHoverLabel.h"

class TVLMUrlLabel : public TVLMClickLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Url READ Url WRITE SetUrl)

public:
    explicit TVLMUrlLabel(QWidget *parent = nullptr);

    QString Url() const { return FUrl; }
    // Changes only the target; the caption stays as it is.
    void SetUrl(const QString &value) { FUrl = value; }

    // Runs the click handlers first, then opens the address.
    void Click() override;
    QString Target() const override { return FUrl; }

private:
    QString FUrl;
};
