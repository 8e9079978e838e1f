#pragma once

// A label with the hyperlink look only; what a click does is up to its
// OnClick handler or clicked signal.

#include "VLMHoverLabel.h"

class TVLMLinkLabel : public TVLMClickLabel
{
    Q_OBJECT
public:
    explicit TVLMLinkLabel(QWidget *parent = nullptr) : TVLMClickLabel(parent) {}
};
