#pragma once

#include <QAccessibleWidget>

#include <functional>

class QWidget;

namespace platform {

// A widget that draws what it shows, and so tells a screen reader itself what
// that is: it makes its own accessible interface, which reads the widget's
// own state when asked. The program's one accessibility factory hands these
// out (installAccessibleInterfaces), and gives every top-level window of the
// program the role of a frame, named by its accessible name or its title.
//
// Qt builds the accessible tree only once a reader (or a test) asks for it:
// until then no interface is made and the announcements below return at once.
class Readable
{
public:
    virtual ~Readable() = default;
    // A new interface for this widget; Qt's cache owns it.
    virtual QAccessibleInterface *makeAccessible() = 0;
};

// Installs the factory; once is enough, more calls do nothing. Called at
// start-up, after the application object is made.
void installAccessibleInterfaces();

// Whether a reader follows the program now: the announcements cost nothing
// while none does, and neither should what a caller computes for them.
bool readerActive();

// The widget's accessible name changed (a drawn label's text, say).
void announceName(QWidget &widget);

// `widget`, a child of a window of the program, stays out of what a reader
// reads of it: a copy of another widget drawn for its look (a shadow).
void hideFromReaders(QWidget &widget);

// A top-level window's interface: a frame (a dialog, for a dialog window)
// named by the window's accessible name, else its title.
QAccessibleInterface *windowAccessible(QWidget &window);

// Runs `action` once the reader's call that asked for it has returned, unless
// `widget` is gone by then: an action may open a modal box, whose loop must
// not hold the reader's call until the box is answered.
void afterReaderCall(QWidget &widget, std::function<void()> action);

// The interface of a widget a click works (a drawn button, a link, a
// picture): its Press action runs `press`, which does what the click does,
// after the reader's call (afterReaderCall).
class PressableAccessible : public QAccessibleWidget
{
public:
    PressableAccessible(QWidget &widget, QAccessible::Role role, std::function<void()> press);

    QStringList actionNames() const override;
    void doAction(const QString &name) override;

private:
    std::function<void()> m_press;
};

}  // namespace platform
