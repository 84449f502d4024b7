#pragma once

#include "platform/Readable.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>

// A screen reader following the program, for a test: while one lives, Qt
// builds the accessible tree on demand (the program's own factory installed,
// as at start-up) and every event a reader would be told of is recorded here
// instead of sent to a desktop.
class Reader
{
public:
    // An event as the reader had it: its type, the name of the object it is
    // about at that moment, and for a text change what went and what came.
    struct Told
    {
        QAccessible::Event type;
        QString name;
        QString removed;
        QString inserted;
        int position = -1;  // of a text change, or the caret
        QObject *object = nullptr;
    };

    // The test runs under run-with-reader.sh: Qt's bridge to the desktop's
    // accessibility bus turns on once it has reached the bus.
    Reader()
    {
        platform::installAccessibleInterfaces();
        m_active = QTest::qWaitFor([] { return QAccessible::isActive(); }, 20000);
        told().clear();
        m_before = QAccessible::installUpdateHandler(&record);
    }
    ~Reader()
    {
        QAccessible::installUpdateHandler(m_before);
        told().clear();
    }
    // False when no reader came: the test is not run as it must be.
    bool active() const { return m_active; }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // What the reader was told since it started, or since the last clear.
    const QList<Told> &events() const { return told(); }
    void clear() { told().clear(); }
    // The events of one type, in order.
    QList<Told> of(QAccessible::Event type) const
    {
        QList<Told> found;
        for (const Told &t : told())
            if (t.type == type)
                found << t;
        return found;
    }

    static QAccessibleInterface *of(QWidget *widget) { return QAccessible::queryAccessibleInterface(widget); }
    // The first child of `parent`, at any depth, with `role` and `name`.
    static QAccessibleInterface *find(QAccessibleInterface *parent, QAccessible::Role role, const QString &name)
    {
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            QAccessibleInterface *child = parent->child(i);
            if (!child)
                continue;
            if (child->role() == role && child->text(QAccessible::Name) == name)
                return child;
            if (QAccessibleInterface *below = find(child, role, name))
                return below;
        }
        return nullptr;
    }
    static QStringList childNames(QAccessibleInterface *parent)
    {
        QStringList names;
        for (int i = 0; parent && i < parent->childCount(); ++i)
            names << parent->child(i)->text(QAccessible::Name);
        return names;
    }

private:
    static QList<Told> &told()
    {
        static QList<Told> events;
        return events;
    }
    static void record(QAccessibleEvent *event)
    {
        Told t{event->type(), {}, {}, {}, -1, event->object()};
        if (QAccessibleInterface *iface = event->accessibleInterface())
            t.name = iface->text(QAccessible::Name);
        if (event->type() == QAccessible::TextUpdated) {
            const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
            t.removed = update->textRemoved();
            t.inserted = update->textInserted();
            t.position = update->changePosition();
        } else if (event->type() == QAccessible::TextCaretMoved) {
            t.position = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
        }
        told() << t;
    }

    QAccessible::UpdateHandler m_before = nullptr;
    bool m_active = false;
};
