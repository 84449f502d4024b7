#pragma once

#include "app/SettingsFile.h"
#include "app/SettingsScreenRules.h"
#include "app/StageFlow.h"
#include "platform/LinkLabel.h"
#include "platform/Surface.h"
#include "platform/XmlDocument.h"
#include "skin/frmZFon.h"

#include <QPointer>

#include <array>
#include <filesystem>
#include <utility>

namespace platform {
class PictureBox;
}
class QComboBox;
class QLabel;
class QPushButton;
class QScreen;
class QShortcut;
class WindowControlStrip;

// The settings window: the program's start-up window and shell. It loads the
// settings, checks the screen, shows the settings panel and asks its flow
// (StageFlow) for a stage on START or for the records, standing behind them as
// the competition background while they are open. Closing it ends the
// program.
class frmMain : public platform::Surface
{
    Q_OBJECT

public:
    // `settingsPath` is where settings.xml is read and written; `screen` the
    // screen the window stands on.
    frmMain(std::filesystem::path settingsPath, QScreen *screen);
    ~frmMain() override;

    // Loads the window: controls, settings, stage record template, format
    // pictures, screen check and size, control strip, stageOpen, panel.
    // False when the screen is too low: the message has been shown and the
    // program is to end without showing the window.
    bool load();

    // Redraws the whole window in the look the flow selects (the settings
    // screen, or the competition background while a stage, its results or
    // the records are open) and re-places the web-address labels.
    void temelYarismaEkraniCiz();

    settings::SettingsFile &settingsFile() { return m_settings; }
    platform::XmlDocument &stageRecord() { return m_stageRecord; }
    // The stage, results and records windows, stageOpen and the history.
    StageFlow &flow() { return m_flow; }
    int questionFormat() const { return m_questionFormat; }
    bool backdropShown() const { return m_backdropShown; }

    // The controls, by their names, for the tests.
    platform::Surface *picAyarlar = nullptr;
    std::array<QLabel *, 5> lbBilgi{};
    QComboBox *cmbGirisYonu = nullptr;
    QComboBox *cmbSoruTipi = nullptr;
    QComboBox *cmbTimer = nullptr;
    QComboBox *cmbConTime = nullptr;
    platform::PictureBox *imgCarpma1D = nullptr;
    platform::PictureBox *imgCarpma1B = nullptr;
    platform::PictureBox *imgCarpma2D = nullptr;
    platform::PictureBox *imgCarpma2B = nullptr;
    QPushButton *btnStart = nullptr;
    WindowControlStrip *PFormKontrol = nullptr;
    platform::LinkLabel *lbKucukURL = nullptr;
    QLabel *lbKucukURLGolge = nullptr;
    // The way to the records window, left of the web address and styled
    // like it, and its shortcut Ctrl+R; both only on the settings screen.
    platform::LinkLabel *lbRecords = nullptr;
    QLabel *lbRecordsGolge = nullptr;
    QShortcut *recordsShortcut = nullptr;
    // The way to practice, left of RECORDS and like it, and Ctrl+P.
    platform::LinkLabel *lbPractice = nullptr;
    QLabel *lbPracticeGolge = nullptr;
    QShortcut *practiceShortcut = nullptr;
    frmZFon *backdrop() const { return m_frmZFon; }

    static constexpr const char *lowScreenMessage = "Minimum secreen resolution must be 1024x768";

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void windowResized();
    void showFormatPictures();
    void showSettingsPanel();
    void layoutSettingsPanel();
    void btnStartClick();
    // The records of the question type and format on the screen, while no
    // stage and no results are loaded.
    void showRecords();
    // The practice window, on the same terms as the records.
    void showPractice();
    void cmbSoruTipiClick();
    void formatPictureClick(settings::FormatPicture picture);
    // Each format picture with its role in the format rules.
    std::array<std::pair<platform::PictureBox *, settings::FormatPicture>, 4> formatPictures() const;
    void toggleBackdrop();
    void centreInWorkArea();
    void minimise();
    void unloadAllForms();
    // The program's windows back to front, the backdrop aside: this one and
    // those open over it; none while this one is minimised.
    QList<QWidget *> programWindows();
    stage::Choices screenValues() const;

    settings::SettingsFile m_settings;
    platform::XmlDocument m_stageRecord;
    QScreen *m_screen;
    StageFlow m_flow;
    int m_questionFormat = 1;
    bool m_backdropShown = false;
    QSize m_composedSize;  // of the last composition
    QPointer<frmZFon> m_frmZFon;
};
