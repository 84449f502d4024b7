#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QScreen>

#include <filesystem>
#include <future>
#include <string>

class frmMain;
class QWidget;

// The settings window's first screen, kept from one start to the next so the
// window shows at once: what the time to the first picture goes to is mostly
// making the controls and setting up their text, and the kept screen needs
// neither. The window is built behind it and then paints the same pixels.
//
// The kept pixels are used only when everything they were drawn from is as
// it was: this program file and the libraries it runs, the toolkit's
// version, platform, style and palette, the faces' files, the screen's size,
// place, depth, density and pixel ratio, and the bytes of settings.xml
// (fingerprint()). Otherwise the start is as without them, and what its
// first paint showed is kept for the next, with settings.xml as loading left
// it.
class FirstScreen : public QObject
{
    Q_OBJECT

public:
    // `file`: where the screen is kept (firstScreenFile() for the program);
    // `settingsPath`: the settings.xml the window loads; `screen`: the
    // screen it stands on.
    FirstScreen(std::filesystem::path file, const std::filesystem::path &settingsPath, const QScreen &screen);
    // Waits for a keeping still being written.
    ~FirstScreen() override;

    // The user's cache folder's file for the first screen, empty when there is
    // no such folder.
    static std::filesystem::path firstScreenFile();

    // The kept pixels when they fit this start, else a null image.
    const QImage &kept() const { return m_kept; }

    // Shows the kept pixels in `window` before it is loaded and returns once
    // they have been painted (or after a quarter of a second without a
    // paint). False, doing nothing, when nothing fits this start.
    bool showKept(frmMain &window);

    // Keeps what the loaded `window` shows at its next paint for the next
    // start, unless the kept pixels fitted this one.
    void keepAfterNextPaint(QWidget &window);

private:
    // Everything the first screen's pixels are drawn from, as text.
    std::string fingerprint() const;
    void keep(QWidget &window);

    std::filesystem::path m_file;
    std::filesystem::path m_settingsPath;
    QPointer<const QScreen> m_screen;
    std::string m_code;
    QImage m_kept;
    bool m_shown = false;
    std::future<void> m_writing;
};
