#pragma once

#include "platform/XmlDocument.h"

#include <array>
#include <filesystem>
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

// The five values as the settings screen shows them.
struct Choices
{
    int set01 = 0;
    int set02 = 5;
    int set03 = 1;
    int set04 = 0;
    std::string set05 = "60";

    bool operator==(const Choices &) const = default;
};

// Where settings.xml lives: the program's own folder when a file can be
// created there, else the user's configuration folder ($XDG_CONFIG_HOME/kalvoret,
// or ~/.config/kalvoret when XDG_CONFIG_HOME is unset, empty or relative),
// which is created when missing. `xdgConfigHome` and `home` may be null.
std::filesystem::path settingsFolder(const std::filesystem::path &programFolder, const char *xdgConfigHome,
                                     const char *home);

class SettingsFile
{
public:
    explicit SettingsFile(std::filesystem::path filePath);

    // Loads the file; a missing, unreadable or not well-formed file, a root
    // other than Ayarlar or an Ayarlar without MentalMultiplication is
    // replaced by the defaults, saved at once. Afterwards the document always
    // has Ayarlar with a MentalMultiplication child.
    void loadSettings();
    void createDefaultSettings();
    // With stageOpen 1, copies the screen's values into the document (language
    // and any other content untouched); saves in every case.
    void storeSettings(const Choices &screen, int stageOpen);
    // Writes the whole document over the file, never leaving a truncated one.
    // A failure keeps the old file and is reported once on standard error.
    bool saveSettings();

    // The values to show: each set attribute that is missing, empty, not a
    // whole number or outside its list counts as its default. The document
    // itself keeps the file's text until storeSettings writes the screen's.
    Choices choices() const;

    platform::XmlDocument &settingsDocument() { return m_settingsDocument; }
    // language of Ayarlar; 1 when it is missing or not a whole number.
    int settingsLanguage() const { return m_settingsLanguage; }
    const std::filesystem::path &filePath() const { return m_filePath; }

private:
    platform::XmlElement mentalMultiplication() const;

    std::filesystem::path m_filePath;
    platform::XmlDocument m_settingsDocument;
    int m_settingsLanguage = 1;
};

}  // namespace settings
