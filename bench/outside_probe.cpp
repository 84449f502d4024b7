// Times a program from outside, where a user feels it: on an X display, by the
// damage its windows' pixels report (the XDamage extension), not by anything
// the program says of itself. Run by bench/run-outside-probe.sh.
//
//   outside_probe startup PROGRAM [ARGS...]
//       runs PROGRAM and prints "ms kB": milliseconds from its exec to the
//       first damage of a window it made, and its peak resident memory
//       (VmHWM) at that moment; then ends it.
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

// Damage events count; a new window is watched from its creation on.
int isDamage(Display *display, const XEvent *event, long *pixels)
{
    if (event->type == CreateNotify) {
        watchWindow(display, event->xcreatewindow.window);
        return 0;
    }
    if (event->type != damageEvent + XDamageNotify)
        return 0;
    const XDamageNotifyEvent *damage = reinterpret_cast<const XDamageNotifyEvent *>(event);
    if (pixels)
        *pixels += long(damage->area.width) * damage->area.height;
    return 1;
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

int startup(Display *display, char **argv)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    XEvent event;
    int status = 1;
    while (nextEvent(display, &event, 20000)) {
        if (isDamage(display, &event, nullptr)) {
            const double ms = nowMs() - start;
            printf("%.2f %ld\n", ms, peakResidentKb(pid));
            status = 0;
            break;
        }
    }
    if (status != 0)
        fprintf(stderr, "outside_probe: no window of %s was painted within 20 s\n", argv[0]);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return status;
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
            if (nextEvent(display, &event, 50) && isDamage(display, &event, nullptr))
                stillSince = nowMs();
        const double pressed = nowMs();
        XTestFakeKeyEvent(display, keycode, True, CurrentTime);
        XTestFakeKeyEvent(display, keycode, False, CurrentTime);
        XFlush(display);
        long pixels = 0;
        double last = -1;
        // The first damage may take long; after it, 5 ms without one ends the key.
        while (nextEvent(display, &event, last < 0 ? 1000 : 5 - (nowMs() - last))) {
            if (isDamage(display, &event, &pixels))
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

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || (strcmp(argv[1], "startup") != 0 && (strcmp(argv[1], "keys") != 0 || argc < 4))) {
        fprintf(stderr, "usage: outside_probe startup PROGRAM [ARGS...] | outside_probe keys COUNT KEYSYM\n");
        return 2;
    }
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
    const int status
        = strcmp(argv[1], "startup") == 0 ? startup(display, argv + 2) : keys(display, atoi(argv[2]), argv[3]);
    XCloseDisplay(display);
    return status;
}
