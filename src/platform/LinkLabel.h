#pragma once

#include "platform/Readable.h"

#include <QLabel>

namespace platform {

// A label that works as a link: the window watches its clicks, and a reader
// reads a link named by its text, whose Press action gives activated().
class LinkLabel : public QLabel, public Readable
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    QAccessibleInterface *makeAccessible() override;

signals:
    // A reader's Press.
    void activated();
};

}  // namespace platform
