#include "platform/LinkLabel.h"

namespace platform {

namespace {

class LinkAccessible : public PressableAccessible
{
public:
    explicit LinkAccessible(LinkLabel &link)
        : PressableAccessible(link, QAccessible::Link, [&link] { emit link.activated(); })
    {}

    LinkLabel &link() const { return *static_cast<LinkLabel *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && link().accessibleName().isEmpty())
            return link().text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }
};

}  // namespace

QAccessibleInterface *LinkLabel::makeAccessible()
{
    return new LinkAccessible(*this);
}

}  // namespace platform
