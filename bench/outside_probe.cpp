// Times a program from outside, where a user feels it: on an X display, by the
// damage its windows' pixels report (the XDamage extension), not by anything
// the program says of itself. Run by bench/run-outside-probe.sh.
//
//   outside_probe startup [--settle] PROGRAM [ARGS...]
//       runs PROGRAM and prints "ms kB": milliseconds from its exec to the
//       first damage of a window it made, and its peak resident memory
//       (VmHWM) at that moment; with --settle, the peak 1 s later instead,
//       once its start-up threads are done. Then ends it.
//   outside_probe return PROGRAM [ARGS...]
//       runs PROGRAM and sends it Return every 5 ms from its exec until a
//       second window of it maps (START opening the stage); prints "ms ms":
//       from the exec to that map, and to the second window's first damage.
//       So a Return that comes before the program can take it and is lost
//       costs up to 5 ms, and one that is kept and acted on later costs
//       nothing.
//   outside_probe keys COUNT KEYSYM
//       sends COUNT presses of KEYSYM (e.g. 5) with XTest to whatever window
//       has the focus, each once the screen has been still for 50 ms, and
//       prints one "ms pixels" line per key: from the press to the last damage
//       before 5 ms without any, and the pixels damaged meanwhile.
// A window here is any window on the display (no window manager reparents
// them), so a program that shows a second window is followed into it.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

int damageEvent;

double nowMs(void)
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Input-only windows and windows gone before we reach them raise errors that
// say nothing about the program.
int ignoreErrors(Display *display, XErrorEvent *error)
{
    (void)display;
    (void)error;
    return 0;
}

void watchWindow(Display *display, Window window)
{
    XDamageCreate(display, window, XDamageReportRawRectangles);
}

void watchExistingWindows(Display *display)
{
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            watchWindow(display, children[i]);
        XFree(children);
    }
}

// The next event, or 0 when none comes within `timeoutMs`.
int nextEvent(Display *display, XEvent *event, double timeoutMs)
{
    const double until = nowMs() + timeoutMs;
    for (;;) {
        if (XPending(display)) {
            XNextEvent(display, event);
            return 1;
        }
        const double left = until - nowMs();
        if (left <= 0)
            return 0;
        pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, int(left + 0.999));
    }
}

// The window a damage event is for, or None for any other event; a new
// window is watched from its creation on.
Window damagedWindow(Display *display, const XEvent *event, long *pixels)
{
    if (event->type == CreateNotify) {
        watchWindow(display, event->xcreatewindow.window);
        return None;
    }
    if (event->type != damageEvent + XDamageNotify)
        return None;
    const XDamageNotifyEvent *damage = reinterpret_cast<const XDamageNotifyEvent *>(event);
    if (pixels)
        *pixels += long(damage->area.width) * damage->area.height;
    return damage->drawable;
}

long peakResidentKb(pid_t pid)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    FILE *status = fopen(path, "r");
    long kb = 0;
    if (!status)
        return 0;
    while (fgets(line, sizeof line, status))
        if (strncmp(line, "VmHWM:", 6) == 0)
            kb = atol(line + 6);
    fclose(status);
    return kb;
}

// Starts `argv` with every window of the display watched from its creation,
// the clock read just before the fork.
pid_t launch(Display *display, char **argv, double *start)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    *start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}

int finish(pid_t pid, int status)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return status;
}

int startup(Display *display, bool settle, char **argv)
{
    double start = 0;
    const pid_t pid = launch(display, argv, &start);
    XEvent event;
    while (nextEvent(display, &event, 20000)) {
        if (damagedWindow(display, &event, nullptr) == None)
            continue;
        const double ms = nowMs() - start;
        if (settle) {
            // The peak once the start-up's threads have done their work.
            const double until = nowMs() + 1000;
            while (nowMs() < until)
                nextEvent(display, &event, until - nowMs());
        }
        printf("%.2f %ld\n", ms, peakResidentKb(pid));
        return finish(pid, 0);
    }
    fprintf(stderr, "outside_probe: no window of %s was painted within 20 s\n", argv[0]);
    return finish(pid, 1);
}

int returnUntilSecondWindow(Display *display, char **argv)
{
    const KeyCode returnKey = XKeysymToKeycode(display, XK_Return);
    double start = 0;
    const pid_t pid = launch(display, argv, &start);
    Window first = None, second = None;
    double mapped = -1, nextKey = start;
    XEvent event;
    for (;;) {
        const double now = nowMs();
        if (now - start > 20000)
            break;
        if (second == None && now >= nextKey) {
            XTestFakeKeyEvent(display, returnKey, True, CurrentTime);
            XTestFakeKeyEvent(display, returnKey, False, CurrentTime);
            XFlush(display);
            nextKey += 5;
        }
        if (!nextEvent(display, &event, second == None ? nextKey - nowMs() : 1000))
            continue;
        if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display)) {
            if (first == None) {
                first = event.xmap.window;
            } else if (second == None && event.xmap.window != first) {
                second = event.xmap.window;
                mapped = nowMs() - start;
            }
        } else if (damagedWindow(display, &event, nullptr) == second && second != None) {
            printf("%.2f %.2f\n", mapped, nowMs() - start);
            return finish(pid, 0);
        }
    }
    fprintf(stderr, "outside_probe: %s showed no second window painted within 20 s of Return\n", argv[0]);
    return finish(pid, 1);
}

int keys(Display *display, int count, const char *keyName)
{
    const KeySym keysym = XStringToKeysym(keyName);
    const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    if (keycode == 0) {
        fprintf(stderr, "outside_probe: no key for %s\n", keyName);
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    watchExistingWindows(display);
    XSync(display, False);
    XEvent event;
    int missed = 0;
    for (int i = 0; i < count; ++i) {
        // Still for 50 ms (the last key's repaint and anything else done).
        for (double stillSince = nowMs(); nowMs() - stillSince < 50;)
            if (nextEvent(display, &event, 50) && damagedWindow(display, &event, nullptr) != None)
                stillSince = nowMs();
        const double pressed = nowMs();
        XTestFakeKeyEvent(display, keycode, True, CurrentTime);
        XTestFakeKeyEvent(display, keycode, False, CurrentTime);
        XFlush(display);
        long pixels = 0;
        double last = -1;
        // The first damage may take long; after it, 5 ms without one ends the key.
        while (nextEvent(display, &event, last < 0 ? 1000 : 5 - (nowMs() - last))) {
            if (damagedWindow(display, &event, &pixels) != None)
                last = nowMs();
            if (last >= 0 && nowMs() - last >= 5)
                break;
        }
        if (last < 0)
            ++missed;
        else
            printf("%.3f %ld\n", last - pressed, pixels);
    }
    if (missed)
        fprintf(stderr, "outside_probe: %d of %d keys were never painted\n", missed, count);
    return missed == count;
}

int usage()
{
    fprintf(stderr, "usage: outside_probe startup [--settle] PROGRAM [ARGS...] | outside_probe return PROGRAM "
                    "[ARGS...] | outside_probe keys COUNT KEYSYM\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return usage();
    const char *mode = argv[1];
    const bool settle = strcmp(mode, "startup") == 0 && strcmp(argv[2], "--settle") == 0;
    char **program = argv + 2 + (settle ? 1 : 0);
    const bool known = (strcmp(mode, "startup") == 0 && *program) || strcmp(mode, "return") == 0
        || (strcmp(mode, "keys") == 0 && argc >= 4);
    if (!known)
        return usage();
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "outside_probe: cannot open the display\n");
        return 1;
    }
    int damageError, xtestEvent, xtestError, major, minor;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)
        || !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
        fprintf(stderr, "outside_probe: the display lacks DAMAGE or XTEST\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    int status;
    if (strcmp(mode, "startup") == 0)
        status = startup(display, settle, program);
    else if (strcmp(mode, "return") == 0)
        status = returnUntilSecondWindow(display, program);
    else
        status = keys(display, atoi(argv[2]), argv[3]);
    XCloseDisplay(display);
    return status;
}
