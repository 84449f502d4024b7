#include "platform/Readable.h"

#include "platform/ReadableRows.h"
#include "platform/Surface.h"

#include <QAccessible>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// Asked for every class of an object's chain, the most derived first, before
// Qt's own factory is asked for that class: the first answer is the
// interface. Widgets of Qt's own classes (the settings' lists, START, the
// message box) are left to Qt.
QAccessibleInterface *programInterface(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    QWidget *widget = static_cast<QWidget *>(object);
    // A widget being destroyed is a plain QWidget by now, never a Readable.
    if (auto *readable = dynamic_cast<Readable *>(widget))
        return readable->makeAccessible();
    if (widget->isWindow() && qobject_cast<Surface *>(widget))
        return windowAccessible(*widget);
    return nullptr;
}

}  // namespace

void installAccessibleInterfaces()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(programInterface);
}

bool readerActive()
{
    return QAccessible::isActive();
}

void announceName(QWidget &widget)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(&widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

namespace {

constexpr const char *hiddenFromReaders = "kalvoretHiddenFromReaders";

// A window of the program: a frame, or a dialog for a dialog window. Its
// children are its widgets', but for those a reading area of it reads as its
// rows (ReadingArea::cover) and those drawn only for their look
// (hideFromReaders).
class WindowAccessible : public QAccessibleWidget
{
public:
    explicit WindowAccessible(QWidget &window)
        : QAccessibleWidget(&window, window.windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window)
    {}

    int childCount() const override { return int(shown().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shown();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(shown().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

private:
    QList<QWidget *> shown() const
    {
        QList<QWidget *> children;
        const QList<ReadingArea *> areas = widget()->findChildren<ReadingArea *>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            auto *shownWidget = child ? qobject_cast<QWidget *>(child->object()) : nullptr;
            const auto covering = [&](const ReadingArea *area) { return area->covers(shownWidget); };
            if (shownWidget && !shownWidget->property(hiddenFromReaders).toBool()
                && std::none_of(areas.begin(), areas.end(), covering))
                children << shownWidget;
        }
        return children;
    }
};

}  // namespace

void hideFromReaders(QWidget &widget)
{
    widget.setProperty(hiddenFromReaders, true);
}

QAccessibleInterface *windowAccessible(QWidget &window)
{
    return new WindowAccessible(window);
}

void afterReaderCall(QWidget &widget, std::function<void()> action)
{
    QMetaObject::invokeMethod(&widget, std::move(action), Qt::QueuedConnection);
}

PressableAccessible::PressableAccessible(QWidget &widget, QAccessible::Role role, std::function<void()> press)
    : QAccessibleWidget(&widget, role), m_press(std::move(press))
{}

QStringList PressableAccessible::actionNames() const
{
    return QStringList{pressAction()} << QAccessibleWidget::actionNames();
}

void PressableAccessible::doAction(const QString &name)
{
    if (name == pressAction())
        afterReaderCall(*widget(), m_press);
    else
        QAccessibleWidget::doAction(name);
}

}  // namespace platform
