#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRect>
#include <QString>

#include <algorithm>

namespace platform {

// A drawn text as a reader reads it: one line, with a caret, and no selection
// of its own. What an interface of a drawn thing that shows a text (a clock,
// the typed answer) adds for the reader's text interface.
class ReadableText : public QAccessibleTextInterface
{
public:
    // The text shown now, and the caret's place in it.
    virtual QString shownText() const = 0;
    virtual int caret() const { return 0; }

    QString text(int startOffset, int endOffset) const override
    {
        const QString all = shownText();
        const int start = std::clamp(startOffset, 0, int(all.size()));
        const int end = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(shownText().size()); }
    int cursorPosition() const override { return caret(); }
    void setCursorPosition(int) override {}
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }
};

// The interface of a widget that shows a text: the widget's own, with the
// text for the reader's text interface.
class TextWidgetAccessible : public QAccessibleWidget, public ReadableText
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
};

}  // namespace platform
