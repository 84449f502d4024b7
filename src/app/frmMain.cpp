#include "app/frmMain.h"

#include "app/SettingsScreenRules.h"

#include "platform/LinkLabel.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/PointFont.h"
#include "platform/Readable.h"
#include "skin/AtlasRegions.h"
#include "skin/Pictures.h"
#include "skin/ScreenComposition.h"
#include "skin/SettingsPanelLayout.h"
#include "skin/WindowControlStrip.h"
#include "skin/WindowKit.h"
#include "skin/frmZFon.h"
#include "stage/StageRecord.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QUrl>

namespace {

using skin::captionColour;
using skin::windowColour;
const char *const programTitle = "Kalvoret Mental Multiplications";
// The maker's web address, shown at the top right beside the control strip.
const char *const makerAddress = "www.kalvoret.example";

int roundPixel(double v)
{
    return static_cast<int>(platform::numbers::roundHalfEven(v));
}

// A label as big as its one line of text, the baseline one ascent below its top.
void sizeToText(QLabel *label)
{
    const QFont font = label->font();
    const platform::LineMetrics line = platform::lineMetrics(font);
    label->setContentsMargins(0, line.ascent - QFontMetrics(font).ascent(), 0, 0);
    label->resize(QFontMetrics(font).horizontalAdvance(label->text()), line.height());
}

// Where load() puts the window on `screen`; nullopt on a screen too low for it.
std::optional<platform::PixelRect> settingsPlace(const QScreen &screen)
{
    const QRect area = screen.geometry();
    return settings::settingsWindowRect({area.x(), area.y(), area.width(), area.height()});
}

void setColours(QWidget *widget, const QColor &text, const QColor &background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
}

}  // namespace

frmMain::frmMain(std::filesystem::path settingsPath, QScreen *screen)
    : platform::Surface(nullptr, Qt::Window | Qt::FramelessWindowHint), m_settings(std::move(settingsPath)),
      m_screen(screen), m_flow(*this, m_settings, m_stageRecord)
{
    connect(&m_flow, &StageFlow::lookChanged, this, &frmMain::temelYarismaEkraniCiz);
    // Neither the first start's defaults nor START wait for the disk.
    m_settings.saveInBackground();
    setObjectName("frmMain");
    setWindowTitle(programTitle);
    setBackgroundColour(windowColour);
    setFont(platform::pointFont("Tahoma", 8.25));
    setTextFont(font());
    // A small window in the middle of the screen until load() gives it its
    // size for the screen.
    const QSize startSize(934, 429);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, startSize, screen->geometry()));
}

frmMain::~frmMain()
{
    delete m_frmZFon;
}

void frmMain::createControls()
{
    const QFont controlFont = platform::pointFont("Tahoma", 12, true);
    const QCursor hand = skin::handCursor();

    picAyarlar = new platform::Surface(this);
    picAyarlar->setObjectName("picAyarlar");
    picAyarlar->setBackgroundColour(windowColour);
    // The panel's controls inherit its font as they are made: a font set on
    // a made list box makes it build its drop-down list at once.
    picAyarlar->setFont(controlFont);
    {
        PersistentDrawing persistent(*picAyarlar);
        picAyarlar->clear();
    }
    picAyarlar->hide();
    connect(picAyarlar, &platform::Surface::resized, this, &frmMain::layoutSettingsPanel);

    const char *const captions[] = {"Type the answer from :", "Question type :", "Question format :",
                                    "Timer is enabled :", "Concentration Time (sec.) :"};
    for (int i = 0; i < 5; ++i) {
        QLabel *label = new QLabel(QString::fromLatin1(captions[i]), picAyarlar);
        label->setObjectName(QString("lbBilgi(%1)").arg(i));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setAutoFillBackground(true);
        setColours(label, captionColour, windowColour);
        sizeToText(label);
        lbBilgi[i] = label;
    }

    auto makeList = [&](const char *name, const QStringList &entries) {
        QComboBox *list = new QComboBox(picAyarlar);
        list->setObjectName(name);
        list->addItems(entries);
        list->setFixedHeight(27);
        return list;
    };
    cmbGirisYonu = makeList("cmbGirisYonu", {"right to left", "left to right"});
    cmbSoruTipi = makeList("cmbSoruTipi", {"3 x 3", "4 x 4", "5 x 5", "6 x 6", "7 x 7", "8 x 8", "9 x 9", "10 x 10"});
    cmbTimer = makeList("cmbTimer", {"Yes", "No"});
    QStringList times;
    for (const char *t : settings::concentrationTimes)
        times << QString::fromLatin1(t);
    cmbConTime = makeList("cmbConTime", times);
    // A reader names each list by its caption.
    for (auto [caption, list] : {std::pair{0, cmbGirisYonu}, {1, cmbSoruTipi}, {3, cmbTimer}, {4, cmbConTime}})
        lbBilgi[std::size_t(caption)]->setBuddy(list);
    connect(cmbSoruTipi, &QComboBox::activated, this, &frmMain::cmbSoruTipiClick);

    auto makePicture = [&](const char *name, const pictures::Picture &picture, settings::FormatPicture role) {
        platform::PictureBox *box = new platform::PictureBox(picAyarlar);
        box->setObjectName(name);
        box->setPixmap(skin::loadPicture(picture));
        box->resize(picture.width, picture.height);
        box->setCursor(hand);
        connect(box, &platform::PictureBox::clicked, this, [this, role] { formatPictureClick(role); });
        return box;
    };
    imgCarpma1D = makePicture("imgCarpma1D", pictures::imgCarpma1D, settings::FormatPicture::imgCarpma1D);
    imgCarpma1B = makePicture("imgCarpma1B", pictures::imgCarpma1B, settings::FormatPicture::imgCarpma1B);
    imgCarpma2D = makePicture("imgCarpma2D", pictures::imgCarpma2D, settings::FormatPicture::imgCarpma2D);
    imgCarpma2B = makePicture("imgCarpma2B", pictures::imgCarpma2B, settings::FormatPicture::imgCarpma2B);
    // A reader reads the pair shown as two choices, the ticked one checked.
    for (auto [box, name, ticked] :
         {std::tuple{imgCarpma1D, "Operands stacked", true}, std::tuple{imgCarpma1B, "Operands stacked", false},
          std::tuple{imgCarpma2D, "Operands on one line", true},
          std::tuple{imgCarpma2B, "Operands on one line", false}}) {
        box->setAccessibleName(QString::fromLatin1(name));
        box->readAs(platform::PictureBox::Reads::RadioButton, ticked);
    }

    btnStart = new QPushButton("START", picAyarlar);
    btnStart->setObjectName("btnStart");
    btnStart->installEventFilter(this);
    connect(btnStart, &QPushButton::clicked, this, &frmMain::btnStartClick);

    PFormKontrol = new WindowControlStrip(this);
    connect(PFormKontrol, &WindowControlStrip::toggleBackdropClicked, this, &frmMain::toggleBackdrop);
    connect(PFormKontrol, &WindowControlStrip::minimiseClicked, this, &frmMain::minimise);
    connect(PFormKontrol, &WindowControlStrip::closeClicked, this, &frmMain::close);

    // The web address and the records link, small in the top strip, each
    // with its shadow made first so the text stands in front of it.
    const QFont addressFont = platform::pointFont("Tahoma", 9, false, true);
    auto makeStripLabel = [&](const QString &text, const QString &name, platform::LinkLabel *&label, QLabel *&shadow) {
        shadow = new QLabel(text, this);
        label = new platform::LinkLabel(text, this);
        for (QLabel *made : {shadow, static_cast<QLabel *>(label)}) {
            made->setFont(addressFont);
            made->setAttribute(Qt::WA_TranslucentBackground);
            made->setCursor(hand);
            sizeToText(made);
        }
        label->setObjectName(name);
        shadow->setObjectName(name + "Golge");
        platform::hideFromReaders(*shadow);
        setColours(label, Qt::black, Qt::transparent);
        setColours(shadow, QColor(0xCF, 0xCF, 0xCF), Qt::transparent);
    };
    makeStripLabel(QString::fromLatin1(makerAddress), "lbKucukURL", lbKucukURL, lbKucukURLGolge);
    makeStripLabel("RECORDS", "lbRecords", lbRecords, lbRecordsGolge);
    lbRecords->installEventFilter(this);
    makeStripLabel("PRACTICE", "lbPractice", lbPractice, lbPracticeGolge);
    lbPractice->installEventFilter(this);
    // A reader's Press on the links: the records, the practice, and the
    // maker's site.
    connect(lbRecords, &platform::LinkLabel::activated, this, &frmMain::showRecords);
    connect(lbPractice, &platform::LinkLabel::activated, this, &frmMain::showPractice);
    connect(lbKucukURL, &platform::LinkLabel::activated, this,
            [] { QDesktopServices::openUrl(QUrl(QStringLiteral("https://") + makerAddress)); });

    // Only while the settings window itself is the active window.
    recordsShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    connect(recordsShortcut, &QShortcut::activated, this, &frmMain::showRecords);
    practiceShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(practiceShortcut, &QShortcut::activated, this, &frmMain::showPractice);
}

bool frmMain::load()
{
    createControls();
    m_settings.loadSettings();
    stage::buildStageRecordTemplate(m_stageRecord);

    const stage::Choices values = m_settings.choices();
    cmbGirisYonu->setCurrentIndex(values.entryDirection == stage::EntryDirection::RightToLeft ? 0 : 1);
    cmbSoruTipi->setCurrentIndex(values.digitCount - 3);
    m_questionFormat = values.questionFormat;
    cmbTimer->setCurrentIndex(values.clockShown ? 0 : 1);
    cmbConTime->setCurrentText(QString::number(values.concentrationSeconds));
    showFormatPictures();

    const std::optional<platform::PixelRect> place = settingsPlace(*m_screen);
    if (!place) {
        QMessageBox box(QMessageBox::NoIcon, programTitle, lowScreenMessage, QMessageBox::Ok);
        box.exec();
        return false;
    }
    setGeometry(place->left, place->top, place->width, place->height);

    PFormKontrol->drawIdleLook();
    // stageOpen starts at 0 in the flow.
    showSettingsPanel();
    // START holds the focus already, so a key that comes before the window is
    // active (as it is shown, before the desktop activates it) reaches START;
    // it shows its focus from the activation on.
    btnStart->setFocus(Qt::ActiveWindowFocusReason);
    // The window's resize handling, as when it is first shown: the frame
    // goes around the panel at its final place.
    windowResized();
    return true;
}

void frmMain::showFormatPictures()
{
    for (const auto &[box, picture] : formatPictures())
        box->setVisible(settings::formatPictureVisible(picture, m_questionFormat, cmbSoruTipi->currentIndex()));
}

void frmMain::formatPictureClick(settings::FormatPicture picture)
{
    const std::optional<int> format = settings::formatAfterPictureClick(picture, cmbSoruTipi->currentIndex());
    if (!format)
        return;
    m_questionFormat = *format;
    showFormatPictures();
}

void frmMain::cmbSoruTipiClick()
{
    m_questionFormat = settings::formatAfterTypeChoice(m_questionFormat, cmbSoruTipi->currentIndex());
    showFormatPictures();
}

std::array<std::pair<platform::PictureBox *, settings::FormatPicture>, 4> frmMain::formatPictures() const
{
    using settings::FormatPicture;
    return {{{imgCarpma1D, FormatPicture::imgCarpma1D},
             {imgCarpma1B, FormatPicture::imgCarpma1B},
             {imgCarpma2D, FormatPicture::imgCarpma2D},
             {imgCarpma2B, FormatPicture::imgCarpma2B}}};
}

void frmMain::showSettingsPanel()
{
    if (isMinimized())
        showNormal();
    picAyarlar->setGeometry(roundPixel((width() - 750) / 2.0), height() - 330, 750, 280);
    layoutSettingsPanel();
    picAyarlar->show();
}

void frmMain::layoutSettingsPanel()
{
    std::array<QSize, 5> labels;
    for (int i = 0; i < 5; ++i)
        labels[i] = lbBilgi[i]->size();
    const SettingsPanelLayout l = ::layoutSettingsPanel(picAyarlar->size(), labels, cmbGirisYonu->height());
    btnStart->setGeometry(l.btnStart);
    for (int i = 0; i < 5; ++i)
        lbBilgi[i]->move(l.lbBilgi[i].topLeft());
    cmbGirisYonu->setGeometry(l.cmbGirisYonu);
    cmbSoruTipi->setGeometry(l.cmbSoruTipi);
    // Hidden pictures are placed too, so switching format needs no layout.
    imgCarpma1D->setGeometry(l.imgCarpma1);
    imgCarpma1B->setGeometry(l.imgCarpma1);
    imgCarpma2D->setGeometry(l.imgCarpma2);
    imgCarpma2B->setGeometry(l.imgCarpma2);
    cmbTimer->setGeometry(l.cmbTimer);
    cmbConTime->setGeometry(l.cmbConTime);
}

stage::Choices frmMain::screenValues() const
{
    stage::Choices values;
    values.entryDirection
        = cmbGirisYonu->currentIndex() == 0 ? stage::EntryDirection::RightToLeft : stage::EntryDirection::LeftToRight;
    values.digitCount = cmbSoruTipi->currentIndex() + 3;
    values.questionFormat = m_questionFormat;
    values.clockShown = cmbTimer->currentIndex() == 0;
    values.concentrationSeconds = cmbConTime->currentText().toInt();
    return values;
}

void frmMain::btnStartClick()
{
    m_flow.start(screenValues());
}

void frmMain::showRecords()
{
    m_flow.openRecords(cmbSoruTipi->currentIndex() + 3, m_questionFormat);
}

void frmMain::showPractice()
{
    m_flow.openPractice(screenValues());
}

void frmMain::temelYarismaEkraniCiz()
{
    const int W = width();
    const int H = height();
    const bool settingsLook = !m_flow.competitionLook();
    PersistentDrawing persistent(*this);
    if (settingsLook) {
        skin::drawWindowFrame(*this, skin::Look::Settings);
        // The title keeps the window's face: Tahoma until the competition
        // background has been drawn once, Arial after.
        QFont title = platform::withPoints(textFont(), 28);
        title.setBold(true);
        setTextFont(title);
        skin::drawTitle(*this, "KALVORET MENTAL MULTIPLICATIONS", QRect(4, 47, W - 4, H - 47), QRect(0, 45, W, H - 45),
                        captionColour, TextAlign::Centre);
        const int th = textHeight();
        const int o = roundPixel(H - 305 - 37 - th);
        const int y = roundPixel((o - 300) / 2.0 + th + 65);
        skin::copyFromAtlas(*this, atlas::productLogo, roundPixel((W - 435) / 2.0), y);
        skin::copyFromAtlas(*this, atlas::sloganPicture, roundPixel((W - 436) / 2.0), y - 60);
        skin::drawControlFrame(*this, picAyarlar->geometry());
    } else {
        skin::drawWindowFrame(*this, skin::Look::CompetitionBackground);
        setTextFont(platform::pointFont("Arial", 12, true));
    }
    lbKucukURL->raise();
    lbKucukURL->move(PFormKontrol->x() - lbKucukURL->width() - 20, 3);
    lbKucukURLGolge->move(lbKucukURL->x() + 1, lbKucukURL->y() + 1);
    lbRecords->move(lbKucukURL->x() - lbRecords->width() - 20, lbKucukURL->y());
    lbRecordsGolge->move(lbRecords->x() + 1, lbRecords->y() + 1);
    lbPractice->move(lbRecords->x() - lbPractice->width() - 20, lbRecords->y());
    lbPracticeGolge->move(lbPractice->x() + 1, lbPractice->y() + 1);
    for (QLabel *label : std::initializer_list<QLabel *>{lbRecordsGolge, lbRecords, lbPracticeGolge, lbPractice})
        label->setVisible(settingsLook);
    refresh(m_flow.settingsShown());
    m_composedSize = size();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    platform::Surface::resizeEvent(event);
    windowResized();
}

void frmMain::windowResized()
{
    // Showing the window delivers the resize its load made: the composition
    // of that size is already there.
    if (isMinimized() || size() == m_composedSize || !btnStart)
        return;
    // The strip first: the web-address labels are placed against it.
    PFormKontrol->setGeometry(width() - 72, 4, WindowControlStrip::stripWidth, WindowControlStrip::stripHeight);
    temelYarismaEkraniCiz();
}

void frmMain::changeEvent(QEvent *event)
{
    platform::Surface::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && btnStart)
        btnStart->setFocus(Qt::ActiveWindowFocusReason);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == lbRecords || watched == lbPractice) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == lbRecords)
            showRecords();
        else
            showPractice();
        return true;
    }
    // START answers Enter as well as Space while it has the focus.
    if (watched == btnStart && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnStart->click();
            return true;
        }
    }
    return platform::Surface::eventFilter(watched, event);
}

void frmMain::toggleBackdrop()
{
    m_backdropShown = !m_backdropShown;
    if (m_backdropShown) {
        centreInWorkArea();
        if (!m_frmZFon)
            m_frmZFon = new frmZFon(m_screen, [this] { return programWindows(); });
        m_frmZFon->show();
        m_frmZFon->lower();
        m_frmZFon->handFocusOn();
    } else if (m_frmZFon) {
        m_frmZFon->hide();
    }
}

void frmMain::centreInWorkArea()
{
    const QRect area = m_screen->availableGeometry();
    const int w = width();
    const int h = height();
    const int x = std::max(0, roundPixel((area.width() - w) / 2.0 + area.left()));
    const int y = std::max(0, roundPixel((area.height() - h) / 2.0 + area.top()));
    move(x, y);
    // The windows open over us keep their place under our header.
    for (QWidget *window : m_flow.openWindows())
        skin::placeUnderHeader(*window, QRect(x, y, w, h));
}

void frmMain::minimise()
{
    showMinimized();
    // The backdrop goes with the window; backdropShown stays as it is.
    if (m_backdropShown && m_frmZFon)
        m_frmZFon->hide();
}

QList<QWidget *> frmMain::programWindows()
{
    if (isMinimized())
        return {};
    QList<QWidget *> windows{this};
    for (QWidget *window : m_flow.openWindows()) {
        if (window->isVisible())
            windows << window;
    }
    return windows;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    unloadAllForms();
}

void frmMain::unloadAllForms()
{
    m_flow.closeAll();
    if (m_frmZFon)
        m_frmZFon->close();
    QCoreApplication::quit();
}
