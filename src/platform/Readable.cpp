#include "platform/Readable.h"

#include "platform/Surface.h"

#include <QAccessible>
#include <QMetaObject>
#include <QWidget>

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

QAccessibleInterface *windowAccessible(QWidget &window)
{
    return new QAccessibleWidget(&window,
                                 window.windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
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
