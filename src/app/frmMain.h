#pragma once

#include "app/SettingsFile.h"
#include "app/SettingsScreenRules.h"
#include "platform/MonotonicClock.h"
#include "platform/Surface.h"
#include "platform/XmlDocument.h"
#include "records/HistoryKeeper.h"
#include "records/frmRecords.h"
#include "results/frmMentalMultiplication_Fin.h"
#include "skin/frmZFon.h"
#include "stage/StageRecord.h"
#include "stage/frmMentalMultiplication_Main.h"

#include <QPointer>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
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
// settings, checks the screen, shows the settings panel and, on START, saves
// the choices and turns into the competition background behind the stage.
// Closing it ends the program.
class frmMain : public platform::Surface
{
    Q_OBJECT

public:
    // `settingsPath` is where settings.xml is read and written; `screen` the
    // screen the window stands on.
    frmMain(std::filesystem::path settingsPath, QScreen *screen);
    ~frmMain() override;

    // Loads the window: settings, stage record template, controls, format
    // pictures, screen check and size, control strip, stageOpen, panel.
    // False when the screen is too low: the message has been shown and the
    // program is to end without showing the window.
    bool load();

    // Redraws the whole window in the look stageOpen selects and re-places
    // the web-address labels.
    void temelYarismaEkraniCiz();

    settings::SettingsFile &settingsFile() { return m_settings; }
    platform::XmlDocument &stageRecord() { return m_stageRecord; }
    int stageOpen() const { return m_stageOpen; }
    void setStageOpen(int open) { m_stageOpen = open; }
    int questionFormat() const { return m_questionFormat; }
    bool backdropShown() const { return m_backdropShown; }
    // The time reading and the random draws every stage of this run gets.
    void setStageSeams(platform::MonotonicClock &clock, stage::RandomDraws draws);
    // The stage window while one is loaded.
    frmMentalMultiplication_Main *stageWindow() const { return m_stageWindow; }
    // The results window while one is loaded.
    frmMentalMultiplication_Fin *resultsWindow() const { return m_resultsWindow; }
    // The records window while one is loaded.
    frmRecords *recordsWindow() const { return m_recordsWindow; }

    // The training history, opened at its first use (never at start-up,
    // which must not wait for it).
    records::HistoryKeeper &history();
    // Where the history is kept; records::historyFilePath() unless set
    // before the first use.
    void setHistoryPath(std::filesystem::path file);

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
    QLabel *lbKucukURL = nullptr;
    QLabel *lbKucukURLGolge = nullptr;
    // The way to the records window, left of the web address and styled
    // like it, and its shortcut Ctrl+R; both only on the settings screen.
    QLabel *lbRecords = nullptr;
    QLabel *lbRecordsGolge = nullptr;
    QShortcut *recordsShortcut = nullptr;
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
    void showResults();
    // The records of the question type and format on the screen, while no
    // stage and no results are loaded.
    void showRecords();
    // BACK or CANCEL confirmed on the stage: the settings screen again.
    void stageWentBack();
    void cmbSoruTipiClick();
    void formatPictureClick(settings::FormatPicture picture);
    // Each format picture with its role in the format rules.
    std::array<std::pair<platform::PictureBox *, settings::FormatPicture>, 4> formatPictures() const;
    void toggleBackdrop();
    void centreInWorkArea();
    void minimise();
    void unloadAllForms();
    QWidget *frontWindow();
    // The program's other loaded windows (the stage or results window), the
    // backdrop aside.
    QList<QWidget *> otherForms() const;
    settings::Choices screenValues() const;

    settings::SettingsFile m_settings;
    platform::XmlDocument m_stageRecord;
    QScreen *m_screen;
    int m_stageOpen = 0;
    int m_questionFormat = 1;
    bool m_backdropShown = false;
    QSize m_composedSize;  // of the last composition
    QPointer<frmZFon> m_frmZFon;
    platform::SteadyClock m_steadyClock;
    platform::MonotonicClock *m_stageClock = &m_steadyClock;
    stage::RandomDraws m_stageDraws = stage::newStageDraws();
    QPointer<frmMentalMultiplication_Main> m_stageWindow;
    QPointer<frmMentalMultiplication_Fin> m_resultsWindow;
    QPointer<frmRecords> m_recordsWindow;
    std::optional<std::filesystem::path> m_historyPath;
    std::unique_ptr<records::HistoryKeeper> m_history;
};
