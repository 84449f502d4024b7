#include "app/FirstScreen.h"
#include "app/FirstScreenFile.h"
#include "app/frmMain.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/WindowControlStrip.h"

#include "support/TestFiles.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

namespace {

// Counts the paints of one widget.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget &widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

}  // namespace

// The first screen kept from one start for the next: what the loaded window
// showed, shown by the next start before its window is built, and used only
// while what it was drawn from is unchanged.
class TestFirstScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aFirstStartKeepsWhatTheWindowShows();
    void theNextStartShowsItAndBuildsTheWindowBehindIt();
    void notUsedOnceTheSettingsChanged();
    void aScreenOfAnotherSizeIsNotShown();

private:
    // Starts the settings window as the program does, keeping its first
    // screen when none fits; returns whether a kept one was shown.
    bool start(frmMain &window);
    std::filesystem::path folder() const { return m_dir->path().toStdString(); }
    std::filesystem::path settingsPath() const { return folder() / "settings.xml"; }
    std::filesystem::path keptPath() const { return folder() / "cache" / "first-screen"; }
    QScreen &screen() const { return *QGuiApplication::primaryScreen(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FirstScreen> m_firstScreen;
};

void TestFirstScreen::initTestCase()
{
    registerProgramFonts();
    initPictures();
}

void TestFirstScreen::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestFirstScreen::cleanup()
{
    m_firstScreen.reset();
}

bool TestFirstScreen::start(frmMain &window)
{
    // A start still keeping its screen finishes first.
    m_firstScreen.reset();
    m_firstScreen = std::make_unique<FirstScreen>(keptPath(), settingsPath(), screen());
    const bool shown = m_firstScreen->showKept(window);
    if (!window.load())
        return shown;
    m_firstScreen->keepAfterNextPaint(window);
    window.show();
    window.activateWindow();
    return shown;
}

// Kept with settings.xml as the load left it: at a first start the window
// writes the defaults, and the next start must still find the screen.
void TestFirstScreen::aFirstStartKeepsWhatTheWindowShows()
{
    QVERIFY(!std::filesystem::exists(settingsPath()));
    frmMain window(settingsPath(), &screen());
    QVERIFY(!start(window));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(std::filesystem::exists(keptPath()));
    m_firstScreen.reset();
    QVERIFY(std::filesystem::exists(settingsPath()));

    const FirstScreen next(keptPath(), settingsPath(), screen());
    QVERIFY(!next.kept().isNull());
    QCOMPARE(next.kept().size(), QSize(1280, 800));
    QCOMPARE(next.kept().convertToFormat(QImage::Format_RGB32),
             window.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void TestFirstScreen::theNextStartShowsItAndBuildsTheWindowBehindIt()
{
    QImage firstLook;
    {
        frmMain window(settingsPath(), &screen());
        start(window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(std::filesystem::exists(keptPath()));
        m_firstScreen.reset();
        firstLook = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    const std::string keptIdentity = firstscreen::fileIdentity(keptPath());

    frmMain window(settingsPath(), &screen());
    m_firstScreen = std::make_unique<FirstScreen>(keptPath(), settingsPath(), screen());
    const QImage kept = m_firstScreen->kept().convertToFormat(QImage::Format_RGB32);
    QVERIFY(m_firstScreen->showKept(window));
    // Shown, with no control made yet: the kept pixels alone.
    QVERIFY(window.isVisible());
    QVERIFY(!window.btnStart);
    QCOMPARE(window.geometry(), QRect(0, 0, 1280, 800));
    QCOMPARE(window.screenImage().convertToFormat(QImage::Format_RGB32), kept);
    QVERIFY(m_firstScreen->kept().isNull());

    QVERIFY(window.load());
    // As the program asks at every start: nothing is kept when the kept
    // screen fitted.
    m_firstScreen->keepAfterNextPaint(window);
    PaintCount painted(window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (QWidget *control : std::initializer_list<QWidget *>{window.picAyarlar, window.btnStart, window.cmbSoruTipi,
                                                             window.PFormKontrol, window.lbKucukURL, window.lbRecords})
        QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
    QTRY_VERIFY(window.btnStart->hasFocus());
    QCOMPARE(window.grab().toImage().convertToFormat(QImage::Format_RGB32), firstLook);
    // Nothing kept again: the kept screen fitted. A keeping would be
    // under way once the loaded window has painted and the events after
    // the paint have run.
    QTRY_VERIFY(painted.paints > 0);
    QCoreApplication::processEvents();
    m_firstScreen.reset();
    QCOMPARE(firstscreen::fileIdentity(keptPath()), keptIdentity);
}

void TestFirstScreen::notUsedOnceTheSettingsChanged()
{
    {
        frmMain window(settingsPath(), &screen());
        start(window);
        QTRY_VERIFY(std::filesystem::exists(keptPath()));
        m_firstScreen.reset();
    }
    QVERIFY(!FirstScreen(keptPath(), settingsPath(), screen()).kept().isNull());
    // Another question type chosen since: the kept screen shows the old one.
    std::string settings = readFile(settingsPath());
    const auto at = settings.find("set02=\"5\"");
    QVERIFY(at != std::string::npos);
    settings.replace(at, 9, "set02=\"2\"");
    writeFile(settingsPath(), settings);
    QVERIFY(FirstScreen(keptPath(), settingsPath(), screen()).kept().isNull());

    // That start is as without a kept screen, and keeps its own.
    frmMain window(settingsPath(), &screen());
    QVERIFY(!start(window));
    QCOMPARE(window.cmbSoruTipi->currentText(), QString("5 x 5"));
    QTRY_VERIFY(!FirstScreen(keptPath(), settingsPath(), screen()).kept().isNull());
}

void TestFirstScreen::aScreenOfAnotherSizeIsNotShown()
{
    frmMain window(settingsPath(), &screen());
    QImage small(1024, 768, QImage::Format_RGB32);
    small.fill(Qt::red);
    QVERIFY(!window.showFirstScreen(small));
    QVERIFY(!window.isVisible());
    QVERIFY(window.load());
}

QTEST_MAIN(TestFirstScreen)
#include "tst_firstscreen.moc"
