#include "platform/DrawnLabel.h"

#include "platform/ReadableText.h"

namespace platform {

namespace {

class DrawnLabelAccessible : public TextWidgetAccessible
{
public:
    explicit DrawnLabelAccessible(DrawnLabel &label) : TextWidgetAccessible(&label, QAccessible::StaticText) {}

    DrawnLabel &label() const { return *static_cast<DrawnLabel *>(widget()); }
    QString shownText() const override { return label().shownText(); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && label().accessibleName().isEmpty())
            return shownText();
        return QAccessibleWidget::text(t);
    }
};

}  // namespace

DrawnLabel::DrawnLabel(QWidget *parent) : Surface(parent) {}

void DrawnLabel::setShownText(const QString &text)
{
    if (text == m_shownText)
        return;
    const QString old = std::exchange(m_shownText, text);
    if (!readerActive() || !isVisible())
        return;
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleTextUpdateEvent changed(this, 0, old, text);
    QAccessible::updateAccessibility(&changed);
}

QAccessibleInterface *DrawnLabel::makeAccessible()
{
    return new DrawnLabelAccessible(*this);
}

}  // namespace platform
