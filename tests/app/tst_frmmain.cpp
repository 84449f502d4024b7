#include "app/frmMain.h"
#include "platform/PictureBox.h"
#include "skin/AtlasRegions.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/ScreenComposition.h"
#include "skin/WindowControlStrip.h"
#include "stage/frmMentalMultiplication_Main.h"

#include "support/TestFiles.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>

#include <QTest>

#include <fstream>
#include <sstream>

namespace {

QRgb rgb(atlas::Colour c)
{
    return qRgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

QRgb pixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

// How many pixels of `colour` lie in the band of rows [top, bottom).
int countColour(const QImage &image, int top, int bottom, QRgb colour)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            n += pixel(image, x, y) == colour;
    return n;
}

// The union of what the widgets of one window paint, in the window's pixels.
class PaintedRegion : public QObject
{
public:
    explicit PaintedRegion(QWidget &window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintedRegion() override { qApp->removeEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->window() == &m_window)
                region += static_cast<QPaintEvent *>(event)->region().translated(widget->mapTo(&m_window, QPoint()));
        }
        return false;
    }

private:
    QWidget &m_window;
};

}  // namespace

class TestFrmMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadsOnA1280x800Screen();
    void settingsPanelLayout();
    void formatPictureRules_data();
    void formatPictureRules();
    void startSavesTheScreenValues_data();
    void startSavesTheScreenValues();
    void keyBeforeActivationPressesStart_data();
    void keyBeforeActivationPressesStart();
    void settingsLookPixels();
    void competitionBackgroundPixels();
    void competitionBackgroundReachesTheScreen();
    void titleFaceSwitchesAfterFirstStart();
    void backdropCentresTheWindows();
    void minimiseHidesTheBackdrop();
    void panelControlsUseTheControlFont();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<frmMain> m_window;
    std::filesystem::path settingsPath() const
    {
        return std::filesystem::path(m_dir->path().toStdString()) / "settings.xml";
    }
};

void TestFrmMain::initTestCase()
{
    registerProgramFonts();
    initPictures();
}

void TestFrmMain::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_window = std::make_unique<frmMain>(settingsPath(), QGuiApplication::primaryScreen());
}

void TestFrmMain::cleanup()
{
    m_window.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::topLevelWidgets().first()->isVisible());
}

// Guards the start-up on a new machine: the defaults on screen and on disk,
// the window at its size, stageOpen 0, the strip in place.
void TestFrmMain::loadsOnA1280x800Screen()
{
    QVERIFY(m_window->load());
    m_window->show();
    QCOMPARE(m_window->geometry(), QRect(0, 0, 1280, 800));
    QCOMPARE(m_window->windowTitle(), QString("Kalvoret Mental Multiplications"));
    QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m_window->cmbGirisYonu->currentText(), QString("right to left"));
    QCOMPARE(m_window->cmbSoruTipi->currentText(), QString("8 x 8"));
    QCOMPARE(m_window->questionFormat(), 1);
    QCOMPARE(m_window->cmbTimer->currentText(), QString("Yes"));
    QCOMPARE(m_window->cmbConTime->currentText(), QString("60"));
    QCOMPARE(m_window->flow().stageOpen(), 0);
    m_window->settingsFile().waitForSaves();
    QVERIFY(std::filesystem::exists(settingsPath()));
    QCOMPARE(m_window->PFormKontrol->geometry(), QRect(1280 - 72, 4, 68, 15));
    QCOMPARE(m_window->picAyarlar->geometry(), QRect(265, 470, 750, 280));
    // The web address ends 20 pixels left of the strip, its shadow one pixel off.
    QCOMPARE(m_window->lbKucukURL->geometry().right() + 1, 1280 - 72 - 20);
    QCOMPARE(m_window->lbKucukURL->y(), 3);
    QCOMPARE(m_window->lbKucukURLGolge->pos(), m_window->lbKucukURL->pos() + QPoint(1, 1));
}

// Guards the panel's layout from START upwards in a 750-pixel panel:
// captions right-aligned at 360, inputs on the centre line 375.
void TestFrmMain::settingsPanelLayout()
{
    QVERIFY(m_window->load());
    m_window->show();
    for (QLabel *label : m_window->lbBilgi)
        QCOMPARE(label->height(), 19);
    QCOMPARE(m_window->btnStart->geometry(), QRect(288, 220, 175, 45));
    const int tops[] = {25, 64, 103, 142, 181};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(m_window->lbBilgi[i]->y(), tops[i]);
        QCOMPARE(m_window->lbBilgi[i]->x() + m_window->lbBilgi[i]->width(), 360);
    }
    QCOMPARE(m_window->cmbGirisYonu->geometry(), QRect(375, 21, 140, 27));
    QCOMPARE(m_window->cmbSoruTipi->geometry(), QRect(375, 60, 140, 27));
    QCOMPARE(m_window->cmbTimer->geometry(), QRect(375, 138, 140, 27));
    QCOMPARE(m_window->cmbConTime->geometry(), QRect(375, 177, 140, 27));
    QCOMPARE(m_window->imgCarpma1D->geometry(), QRect(375, 90, 100, 45));
    QCOMPARE(m_window->imgCarpma1B->geometry(), QRect(375, 90, 100, 45));
    QCOMPARE(m_window->imgCarpma2D->geometry(), QRect(490, 90, 136, 45));
    QCOMPARE(m_window->imgCarpma2B->geometry(), QRect(490, 90, 136, 45));

    // A longer caption moves only its own label.
    m_window->lbBilgi[1]->setText("A much longer question type caption :");
    m_window->lbBilgi[1]->resize(300, 19);
    m_window->picAyarlar->resize(752, 280);  // centre line 376
    QCOMPARE(m_window->lbBilgi[1]->x(), 376 - 300 - 15);
    QCOMPARE(m_window->lbBilgi[0]->x() + m_window->lbBilgi[0]->width(), 361);
    QCOMPARE(m_window->cmbSoruTipi->x(), 376);
    QCOMPARE(m_window->lbBilgi[1]->y(), 64);
}

void TestFrmMain::formatPictureRules_data()
{
    QTest::addColumn<int>("set02");
    QTest::addColumn<int>("set03");
    QTest::addColumn<QString>("action");  // a picture clicked, or "type N" chosen
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("visible");  // of 1D, 1B, 2D, 2B

    QTest::newRow("loaded format 2") << 5 << 2 << "" << 2 << "1B 2D";
    QTest::newRow("empty format 2 picked") << 5 << 1 << "2B" << 2 << "1B 2D";
    QTest::newRow("9 x 9 chosen falls back to format 1") << 5 << 2 << "type 6" << 1 << "1D";
    QTest::newRow("10 x 10: ticked format 1 does nothing") << 7 << 1 << "1D" << 1 << "1D";
}

// Guards that the window applies the format rules to its pictures: at load,
// on a picture click and on a new question type.
void TestFrmMain::formatPictureRules()
{
    QFETCH(int, set02);
    QFETCH(int, set03);
    QFETCH(QString, action);
    QFETCH(int, format);
    QFETCH(QString, visible);
    std::ofstream(settingsPath()) << "<Ayarlar language=\"1\"><MentalMultiplication set01=\"0\" set02=\"" << set02
                                  << "\" set03=\"" << set03 << "\" set04=\"0\" set05=\"60\"/></Ayarlar>";
    QVERIFY(m_window->load());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    platform::PictureBox *pictures[]
        = {m_window->imgCarpma1D, m_window->imgCarpma1B, m_window->imgCarpma2D, m_window->imgCarpma2B};
    const QStringList names{"1D", "1B", "2D", "2B"};
    if (action.startsWith("type ")) {
        QComboBox *list = m_window->cmbSoruTipi;
        list->setFocus();
        const int to = action.mid(5).toInt();
        while (list->currentIndex() != to)
            QTest::keyClick(list, list->currentIndex() < to ? Qt::Key_Down : Qt::Key_Up);
    } else if (!action.isEmpty()) {
        QTest::mouseClick(pictures[names.indexOf(action)], Qt::LeftButton, {}, QPoint(10, 10));
    }
    QCOMPARE(m_window->questionFormat(), format);
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        if (pictures[i]->isVisible())
            shown << names[i];
    }
    QCOMPARE(shown.join(' '), visible);
}

void TestFrmMain::startSavesTheScreenValues_data()
{
    QTest::addColumn<int>("key");  // how START is pressed: 0 for a click
    QTest::newRow("click") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// Guards START: stageOpen 1 and the screen's values in settings.xml, however
// START is pressed, with language and the rest of the file kept.
void TestFrmMain::startSavesTheScreenValues()
{
    QFETCH(int, key);
    std::ofstream(settingsPath()) << "<?xml version='1.0' encoding='iso-8859-9'?>\n<Ayarlar language=\"4\">"
                                     "<MentalMultiplication set01=\"0\" set02=\"5\" set03=\"1\" set04=\"0\" "
                                     "set05=\"60\"/><Extra/></Ayarlar>\n";
    QVERIFY(m_window->load());
    m_window->show();
    // The offscreen platform activates a window when it is shown; on an X
    // server without a window manager nothing does, so the test asks.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(QApplication::focusWidget(), m_window->btnStart);

    m_window->cmbGirisYonu->setCurrentIndex(1);
    m_window->cmbSoruTipi->setCurrentIndex(7);
    m_window->cmbTimer->setCurrentIndex(1);
    m_window->cmbConTime->setCurrentText("5");
    if (key == 0) {
        QTest::mouseClick(m_window->btnStart, Qt::LeftButton);
    } else {
        m_window->btnStart->setFocus();
        QTest::keyClick(m_window->btnStart, Qt::Key(key));
    }
    QCOMPARE(m_window->flow().stageOpen(), 1);
    m_window->settingsFile().waitForSaves();
    QCOMPARE(QString::fromStdString(readFile(settingsPath())),
             QString("<?xml version='1.0' encoding='iso-8859-9'?>\n<Ayarlar language=\"4\"><MentalMultiplication "
                     "set01=\"1\" set02=\"7\" set03=\"1\" set04=\"1\" set05=\"5\"/><Extra/></Ayarlar>\n"));
}

void TestFrmMain::keyBeforeActivationPressesStart_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// Guards the first milliseconds of a start: a key that reaches the window
// once it is shown but before the desktop has activated it (the keyboard
// follows the pointer onto it) presses START, where it was dropped.
void TestFrmMain::keyBeforeActivationPressesStart()
{
    QFETCH(int, key);
    if (QGuiApplication::platformName() == "offscreen")
        QSKIP("the offscreen platform activates every window it shows (the run on Xvfb does not)");
    QVERIFY(m_window->load());
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(!m_window->isActiveWindow());
    QTest::keyClick(m_window->windowHandle(), Qt::Key(key));
    QTRY_COMPARE(m_window->flow().stageOpen(), 1);
    QVERIFY(m_window->flow().stageWindow());
}

// Guards the settings look: frame tiles and corners where they belong, the
// title in its colour, the logo and slogan placed from the title's height,
// the control frame around the panel.
void TestFrmMain::settingsLookPixels()
{
    QVERIFY(m_window->load());
    const QImage image = m_window->persistentImage();
    const QImage &source = skin::pSablon(1.0);
    const int W = 1280, H = 800;
    QCOMPARE(image.size(), QSize(W, H));
    // Top band: margin above the outline row 23; left band; bottom band highlight.
    QCOMPARE(pixel(image, 600, 10), rgb(atlas::marginColour));
    QCOMPARE(pixel(image, 600, 23), rgb(atlas::outlineColour));
    QCOMPARE(pixel(image, 15, 400), rgb(atlas::outlineColour));
    QCOMPARE(pixel(image, 600, H - 16), rgb(atlas::highlightColour));
    QCOMPARE(pixel(image, W - 16, 400), rgb(atlas::highlightColour));
    // Corners are copies of the atlas's corners.
    for (QPoint p : {QPoint(3, 3), QPoint(20, 30), QPoint(49, 49)})
        QCOMPARE(pixel(image, p.x(), p.y()), pixel(source, p.x(), p.y()));
    for (QPoint p : {QPoint(1, 1), QPoint(25, 10), QPoint(29, 59)})
        QCOMPARE(pixel(image, W - 30 + p.x(), p.y()), pixel(source, atlas::width - 30 + p.x(), p.y()));
    for (QPoint p : {QPoint(2, 37), QPoint(30, 30)}) {
        QCOMPARE(pixel(image, p.x(), H - 40 + p.y()), pixel(source, p.x(), atlas::height - 40 + p.y()));
        QCOMPARE(pixel(image, W - 40 + p.x(), H - 40 + p.y()),
                 pixel(source, atlas::width - 40 + p.x(), atlas::height - 40 + p.y()));
    }

    // The title: red over a white highlight in its band, nowhere else.
    const int th = m_window->textHeight();
    QVERIFY(countColour(image, 45, 45 + th, qRgb(0xC0, 0, 0)) > 500);
    QVERIFY(countColour(image, 47, 47 + th, qRgb(0xFF, 0xFF, 0xFF)) > 100);

    // Logo and slogan placed from th; nothing red between the title and them.
    const int o = H - 305 - 37 - th;
    const int y = int(std::nearbyint((o - 300) / 2.0 + th + 65));
    QCOMPARE(countColour(image, 45 + th + 2, y - 60, qRgb(0xC0, 0, 0)), 0);
    for (QPoint p : {QPoint(0, 0), QPoint(217, 150), QPoint(434, 299)})
        QCOMPARE(pixel(image, (W - 435) / 2 + p.x(), y + p.y()),
                 pixel(source, atlas::productLogo.x + p.x(), atlas::productLogo.y + p.y()));
    for (QPoint p : {QPoint(0, 0), QPoint(218, 22), QPoint(435, 44)})
        QCOMPARE(pixel(image, (W - 436) / 2 + p.x(), y - 60 + p.y()),
                 pixel(source, atlas::sloganPicture.x + p.x(), atlas::sloganPicture.y + p.y()));

    // The control frame's rings around the panel at (265, 470) 750 x 280.
    const QRect panel(265, 470, 750, 280);
    for (int ring = 0; ring < 4; ++ring) {
        QCOMPARE(pixel(image, panel.left() + 300, panel.top() - 4 + ring), rgb(atlas::frameTopRowColours[ring]));
        QCOMPARE(pixel(image, panel.left() - 4 + ring, panel.top() + 100), rgb(atlas::frameLeftColumnColours[ring]));
        QCOMPARE(pixel(image, panel.left() + panel.width() + ring, panel.top() + 100),
                 rgb(atlas::frameRightColumnColours[ring]));
        QCOMPARE(pixel(image, panel.left() + 300, panel.top() + panel.height() + ring),
                 rgb(atlas::frameBottomRowColours[ring]));
    }
}

// Guards the competition background after START: the header top tile with
// its bar and separator, the header pieces, and no title, logo or frame.
void TestFrmMain::competitionBackgroundPixels()
{
    QVERIFY(m_window->load());
    m_window->show();
    QTest::mouseClick(m_window->btnStart, Qt::LeftButton);
    const QImage image = m_window->persistentImage();
    const QImage &source = skin::pSablon(1.0);
    QCOMPARE(pixel(image, 600, atlas::headerBarFirstRow), rgb(atlas::headerBarColour));
    QCOMPARE(pixel(image, 600, atlas::headerBarLastRow), rgb(atlas::headerBarColour));
    QCOMPARE(pixel(image, 600, atlas::separatorRow), rgb(atlas::separatorColour));
    QCOMPARE(pixel(image, 600, atlas::belowSeparatorRow), rgb(atlas::belowSeparatorColour));
    for (QPoint p : {QPoint(5, 5), QPoint(100, 40), QPoint(194, 96)})
        QCOMPARE(pixel(image, p.x(), p.y()),
                 pixel(source, atlas::headerLeftPieceBackground.x + p.x(), atlas::headerLeftPieceBackground.y + p.y()));
    for (QPoint p : {QPoint(0, 30), QPoint(29, 96)})
        QCOMPARE(
            pixel(image, 1250 + p.x(), p.y()),
            pixel(source, atlas::headerRightPieceBackground.x + p.x(), atlas::headerRightPieceBackground.y + p.y()));
    QCOMPARE(countColour(image, 0, 800, qRgb(0xC0, 0, 0)), 0);
    QCOMPARE(pixel(image, 265 - 4, 470 + 100), rgb(atlas::interiorColour));
    QCOMPARE(pixel(image, 640, 300), rgb(atlas::interiorColour));
}

// Guards the settings window behind a stage: START repaints the header seen
// above the stage window at once, and the rest of the window once the stage
// window has painted; a window whose rest was never repainted would show the
// settings screen again wherever the stage window moves away from it.
void TestFrmMain::competitionBackgroundReachesTheScreen()
{
    QVERIFY(m_window->load());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // What of the settings window is painted anew, in its own pixels: first
    // what a repaint of all of it paints.
    PaintedRegion painted(*m_window);
    m_window->update();
    QTRY_VERIFY(!painted.region.isEmpty());
    const QRegion whole = painted.region;
    painted.region = QRegion();
    QTest::mouseClick(m_window->btnStart, Qt::LeftButton);
    QVERIFY(m_window->flow().stageWindow());
    QCOMPARE(m_window->flow().settingsShown(), QRegion(0, 0, 1280, 25));
    QTRY_COMPARE(painted.region.intersected(whole), whole);
    QCOMPARE(m_window->flow().settingsShown(), QRegion(m_window->rect()));
}

// Guards the title face: Tahoma until the competition background has been
// drawn once, Arial after it, with the logo following the new line height.
void TestFrmMain::titleFaceSwitchesAfterFirstStart()
{
    QVERIFY(m_window->load());
    QCOMPARE(QFontInfo(m_window->textFont()).family(), QString("Tahoma"));
    QTest::mouseClick(m_window->btnStart, Qt::LeftButton);
    m_window->flow().setStageOpen(0);
    m_window->temelYarismaEkraniCiz();
    const QFont title = m_window->textFont();
    QCOMPARE(QFontInfo(title).family(), QString("Liberation Sans"));
    QVERIFY(title.bold());
    QCOMPARE(title.pixelSize(), 37);
    QVERIFY(countColour(m_window->persistentImage(), 45, 45 + m_window->textHeight(), qRgb(0xC0, 0, 0)) > 500);
}

// Guards the backdrop switch: the windows centred in the work area (the
// stage window 25 pixels below the settings window's top), the backdrop
// covering the screen, and a second click hiding it again.
void TestFrmMain::backdropCentresTheWindows()
{
    QVERIFY(m_window->load());
    m_window->show();
    m_window->resize(1000, 700);
    QTest::mouseClick(m_window->btnStart, Qt::LeftButton);
    QWidget *stage = m_window->flow().stageWindow();
    QVERIFY(stage);

    m_window->PFormKontrol->stripMouseMove(Qt::NoButton, 5);
    m_window->PFormKontrol->stripClick();
    QVERIFY(m_window->backdropShown());
    QCOMPARE(m_window->pos(), QPoint(140, 50));
    QCOMPARE(stage->geometry(), QRect(140, 75, 1000, 675));
    QVERIFY(m_window->backdrop() && m_window->backdrop()->isVisible());
    QCOMPARE(m_window->backdrop()->geometry(), QRect(0, 0, 1280, 800));

    m_window->PFormKontrol->stripMouseMove(Qt::NoButton, 5);
    m_window->PFormKontrol->stripClick();
    QVERIFY(!m_window->backdropShown());
    QVERIFY(!m_window->backdrop()->isVisible());
}

// Guards minimising with the backdrop shown: the backdrop hides while
// backdropShown stays set, so after a restore the first click only clears it
// and the second shows the backdrop again.
void TestFrmMain::minimiseHidesTheBackdrop()
{
    QVERIFY(m_window->load());
    m_window->show();
    WindowControlStrip *strip = m_window->PFormKontrol;
    strip->stripMouseMove(Qt::NoButton, 5);
    strip->stripClick();
    QVERIFY(m_window->backdrop()->isVisible());

    strip->stripMouseMove(Qt::NoButton, 20);
    strip->stripClick();
    QVERIFY(m_window->isMinimized());
    QVERIFY(!m_window->backdrop()->isVisible());
    QVERIFY(m_window->backdropShown());

    m_window->showNormal();
    strip->stripMouseMove(Qt::NoButton, 5);
    strip->stripClick();
    QVERIFY(!m_window->backdropShown());
    QVERIFY(!m_window->backdrop()->isVisible());
    strip->stripMouseMove(Qt::NoButton, 5);
    strip->stripClick();
    QVERIFY(m_window->backdrop()->isVisible());
}

// Guards a panel control, or a list's drop-down list, left in another face or
// size: the captions, lists and START are Tahoma 12 pt bold (16 pixels).
void TestFrmMain::panelControlsUseTheControlFont()
{
    QVERIFY(m_window->load());
    QList<QWidget *> controls{m_window->btnStart};
    for (QLabel *label : m_window->lbBilgi)
        controls << label;
    for (QComboBox *list : {m_window->cmbGirisYonu, m_window->cmbSoruTipi, m_window->cmbTimer, m_window->cmbConTime})
        controls << list << list->view();
    for (QWidget *control : controls) {
        const QFont font = control->font();
        QCOMPARE(QFontInfo(font).family(), QString("Tahoma"));
        QCOMPARE(font.pixelSize(), 16);
        QVERIFY(font.bold());
    }
}

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
