#pragma once

#include "platform/XmlDocument.h"
#include "stage/StageChoices.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <string>

// settings.xml: the user's five choices between runs.
//
//   <?xml version='1.0' encoding='iso-8859-9'?>
//   <Ayarlar language="1"><MentalMultiplication set01="0" set02="5" set03="1" set04="0" set05="60"/></Ayarlar>
//
// set01 entry direction (0 right to left, 1 left to right), set02 question
// type (0..7 for "3 x 3" .. "10 x 10"), set03 question format (1 stacked,
// 2 on one line), set04 stage clock shown (0 Yes, 1 No), set05 concentration
// seconds as the text of its list entry.
namespace settings {

inline constexpr std::array<const char *, 11> concentrationTimes
    = {"3", "4", "5", "10", "15", "20", "25", "30", "40", "50", "60"};

using stage::Choices;

// The most a settings file may hold; a larger file is not read.
inline constexpr std::size_t maxSettingsBytes = 1024 * 1024;

// The package database's list of the files the package kalvoret installed.
inline constexpr const char *packageFileList = "/var/lib/dpkg/info/kalvoret.list";

// True when `executable` (an absolute path) is installed into the system
// rather than kept in a user's folder: it lies under /usr or /opt (/usr/local
// included) or in one of the top-level /bin, /sbin and /lib folders, or the
// package manager installed it (a line of `packageList`, the package's list of
// files, names it). Such a folder is never written in, not even by root, whose
// writes there would outlive the package's removal.
bool installedIntoSystem(const std::filesystem::path &executable, const std::filesystem::path &packageList);

// Where settings.xml lives. `executable` is the program file's absolute path
// (empty when unknown); its folder is used when files can be created and
// renamed there and the program is not installedIntoSystem (`packageList` as
// there). Else the user's configuration folder, created when missing:
// $XDG_CONFIG_HOME/kalvoret when that is absolute, else <home>/.config/kalvoret
// with home being $HOME when absolute, else `accountHome` (the user's entry in
// the password database). Empty when none is known: the settings then live in
// memory only. Never a relative path. `xdgConfigHome` and `home` may be null.
std::filesystem::path settingsFolder(const std::filesystem::path &executable, const char *xdgConfigHome,
                                     const char *home, const std::filesystem::path &accountHome,
                                     const std::filesystem::path &packageList = packageFileList);

// settings.xml in settingsFolder for this process: the executable's real path
// (from /proc/self/exe, as bytes, whatever their encoding), the environment and
// the password database. Empty when there is no folder for it.
std::filesystem::path settingsFilePath();

class SettingsFile
{
public:
    // `filePath` must be absolute; an empty or relative one keeps the
    // settings in memory only, with one line on standard error saying so.
    explicit SettingsFile(std::filesystem::path filePath);
    // Waits for the saves still being written.
    ~SettingsFile();
    SettingsFile(const SettingsFile &) = delete;
    SettingsFile &operator=(const SettingsFile &) = delete;

    // From now on the saves of createDefaultSettings and storeSettings are
    // written on another thread, so neither the start nor START waits for the
    // disk: in the order they were made, a save still waiting replaced by a
    // newer one (each holds the whole document). The settings window asks
    // for it; saveSettings() still writes before it returns.
    void saveInBackground();
    // Returns once every save made so far is on the disk (or has failed).
    void waitForSaves();

    // Loads the file; a missing, unreadable or not well-formed file, a root
    // other than Ayarlar or an Ayarlar without MentalMultiplication is
    // replaced by the defaults, saved at once. Only a regular file of at most
    // maxSettingsBytes is read: anything else (a FIFO, a device, a folder, a
    // larger file) gives the defaults for this run, is named on standard error
    // and is never written over. Afterwards the document always has Ayarlar
    // with a MentalMultiplication child.
    void loadSettings();
    void createDefaultSettings();
    // With stageOpen 1, copies the screen's values into the document (language
    // and any other content untouched); saves in every case.
    void storeSettings(const Choices &screen, int stageOpen);
    // Writes the whole document over the file (through a link to its target),
    // never leaving a truncated one, after any save still being written. False
    // without writing while keptInMemory says why not; false when the write
    // failed (the file is read-only, the folder is not writable...), which is
    // said on standard error once per reason. The old file then stays as it
    // was.
    bool saveSettings();

    // The values to show: each set attribute that is missing, empty, not a
    // whole number or outside its list counts as its default (the defaults
    // are those of a new settings.xml). The document
    // itself keeps the file's text until storeSettings writes the screen's.
    Choices choices() const;

    platform::XmlDocument &settingsDocument() { return m_settingsDocument; }
    // language of Ayarlar; 1 when it is missing or not a whole number.
    int settingsLanguage() const { return m_settingsLanguage; }
    const std::filesystem::path &filePath() const { return m_filePath; }
    // Why this run's settings are never written to the file; empty while saves
    // go to it.
    const std::string &keptInMemory() const { return m_keptInMemory; }

private:
    platform::XmlElement mentalMultiplication() const;
    void keepInMemory(const std::string &why);
    void report(const std::string &message);
    // saveSettings, or the same on the saving thread when saves go there.
    void save();
    bool write(const std::string &bytes);
    // The saving thread's work: the waiting saves, one after the other.
    void writeWaiting();

    std::filesystem::path m_filePath;
    platform::XmlDocument m_settingsDocument;
    int m_settingsLanguage = 1;
    std::string m_keptInMemory;
    bool m_inBackground = false;
    std::mutex m_mutex;  // guards what the saving thread shares: the three below
    std::set<std::string> m_reported;
    std::optional<std::string> m_waiting;  // the document of the next save
    bool m_writing = false;  // a saving thread runs
    std::future<void> m_saving;
};

}  // namespace settings
