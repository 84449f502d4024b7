#pragma once

#include "platform/Readable.h"
#include "platform/Surface.h"

#include <QString>

namespace platform {

// A drawing surface that shows one text as a label does (the stage's clock
// and countdown): the window draws it, and tells it which text it shows, for
// a reader. The reader reads a label named by that text, described by the
// accessible description, and is told of each new text as it is drawn.
class DrawnLabel : public Surface, public Readable
{
    Q_OBJECT

public:
    explicit DrawnLabel(QWidget *parent = nullptr);

    QString shownText() const { return m_shownText; }
    // The text now drawn; a reader is told when it differs.
    void setShownText(const QString &text);

    QAccessibleInterface *makeAccessible() override;

private:
    QString m_shownText;
};

}  // namespace platform
