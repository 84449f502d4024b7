#include "app/FirstScreen.h"

#include "app/FirstScreenFile.h"
#include "app/frmMain.h"
#include "platform/AtomicFile.h"
#include "platform/UserFolders.h"
#include "skin/ProgramFonts.h"
#include "skin/WindowKit.h"

#include <QApplication>
#include <QEventLoop>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <cstdlib>
#include <utility>

namespace {

// The pixels of a screen file as an image that unmaps the file when the last
// copy of it goes.
QImage mappedImage(std::unique_ptr<firstscreen::MappedPixels> mapped, qreal ratio)
{
    const firstscreen::PixelsView &pixels = mapped->pixels();
    const auto format = static_cast<QImage::Format>(pixels.format);
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return {};
    QImage image(
        pixels.data, pixels.width, pixels.height, pixels.bytesPerLine, format,
        [](void *mapping) { delete static_cast<firstscreen::MappedPixels *>(mapping); }, mapped.get());
    mapped.release();
    image.setDevicePixelRatio(ratio);
    return image;
}

std::string paletteColours(const QPalette &palette)
{
    std::string colours;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QRgb rgba = palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)).rgba();
            colours.append(reinterpret_cast<const char *>(&rgba), sizeof rgba);
        }
    }
    return colours;
}

}  // namespace

FirstScreen::FirstScreen(std::filesystem::path file, const std::filesystem::path &settingsPath, const QScreen &screen)
    : m_file(std::move(file)), m_settingsPath(settingsPath), m_screen(&screen),
      // The code mapped at the start, before the window loads plug-ins of
      // its own: the same at every start of the same program.
      m_code(firstscreen::digest(
          firstscreen::executableFiles(platform::readRegularFile("/proc/self/maps", std::size_t(1) << 20).bytes)))
{
    if (!m_file.empty()) {
        if (auto mapped = firstscreen::readScreenFile(m_file, fingerprint()))
            m_kept = mappedImage(std::move(mapped), screen.devicePixelRatio());
    }
}

FirstScreen::~FirstScreen()
{
    if (m_writing.valid())
        m_writing.wait();
}

std::filesystem::path FirstScreen::firstScreenFile()
{
    const std::filesystem::path folder = platform::kalvoretFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"),
                                                                  platform::accountHome(), ".cache");
    return folder.empty() ? folder : folder / "first-screen";
}

std::string FirstScreen::fingerprint() const
{
    const QScreen &screen = *m_screen;
    std::string text;
    const auto line = [&text](const std::string &name, const std::string &value) { text += name + ' ' + value + '\n'; };
    line("program", firstscreen::fileIdentity("/proc/self/exe"));
    // The libraries too: a new FreeType or HarfBuzz may draw text otherwise.
    line("code", m_code);
    line("toolkit", qVersion());
    line("platform", QGuiApplication::platformName().toStdString());
    line("style", QApplication::style()->name().toStdString());
    line("palette", firstscreen::digest(paletteColours(QApplication::palette())));
    line("font", QApplication::font().toString().toStdString());
    const QRect area = screen.geometry();
    line("screen",
         QString("%1 %2 %3 %4 ratio %5 depth %6 dpi %7")
             .arg(area.x())
             .arg(area.y())
             .arg(area.width())
             .arg(area.height())
             .arg(screen.devicePixelRatio())
             .arg(screen.depth())
             .arg(screen.logicalDotsPerInch())
             .toStdString());
    // As the window reads it: a file too big or unreadable reads as none.
    const platform::FileRead settings = platform::readRegularFile(m_settingsPath, settings::maxSettingsBytes);
    line("settings",
         m_settingsPath.string() + ' ' + std::to_string(static_cast<int>(settings.outcome)) + ' '
             + firstscreen::digest(settings.bytes));
    for (const std::string &face : programFontFiles())
        line("face " + face, firstscreen::fileIdentity(face));
    return text;
}

bool FirstScreen::showKept(frmMain &window)
{
    if (m_kept.isNull())
        return false;
    QEventLoop painted;
    skin::afterNextPaint(window, painted, [&painted] { painted.quit(); });
    // The window holds the pixels from here on, until its composition.
    const QImage kept = std::exchange(m_kept, QImage());
    if (!window.showFirstScreen(kept))
        return false;
    QTimer::singleShot(250, &painted, &QEventLoop::quit);
    painted.exec();
    m_shown = true;
    return true;
}

void FirstScreen::keepAfterNextPaint(QWidget &window)
{
    if (m_shown || m_file.empty())
        return;
    skin::afterNextPaint(window, *this, [this, target = QPointer<QWidget>(&window)] {
        if (target)
            keep(*target);
    });
}

void FirstScreen::keep(QWidget &window)
{
    if (!window.isVisible() || m_writing.valid() || !m_screen)
        return;
    QImage image = window.grab().toImage();
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_RGB32);
    // Taken now: loading the window may have written settings.xml (the
    // defaults at a first start).
    std::string print = fingerprint();
    // Written on another thread: the file is several megabytes and is
    // flushed to the disk, and the window is in use by now.
    m_writing = std::async(std::launch::async, [file = m_file, fingerprint = std::move(print), image] {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        // What a start ended during its keeping left behind.
        platform::removeStaleTemporaries(file);
        firstscreen::writeScreenFile(file, fingerprint,
                                     {image.constBits(), image.width(), image.height(),
                                      static_cast<int>(image.bytesPerLine()),
                                      static_cast<std::uint32_t>(image.format())});
    });
}
