#include "app/SettingsFile.h"

#include "platform/AtomicFile.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <iostream>
#include <system_error>

namespace settings {

std::filesystem::path settingsFolder(const std::filesystem::path &programFolder, const char *xdgConfigHome,
                                     const char *home)
{
    if (platform::folderIsWritable(programFolder))
        return programFolder;
    std::filesystem::path config;
    if (xdgConfigHome && std::filesystem::path(xdgConfigHome).is_absolute())
        config = std::filesystem::path(xdgConfigHome) / "kalvoret";
    else
        config = std::filesystem::path(home ? home : "") / ".config" / "kalvoret";
    std::error_code ignored;
    std::filesystem::create_directories(config, ignored);
    return config;
}

namespace {

// set01 .. set05, in that order, each integer as its decimal text.
void writeChoices(platform::XmlElement values, const Choices &choices)
{
    values.setAttribute("set01", std::to_string(choices.set01));
    values.setAttribute("set02", std::to_string(choices.set02));
    values.setAttribute("set03", std::to_string(choices.set03));
    values.setAttribute("set04", std::to_string(choices.set04));
    values.setAttribute("set05", choices.set05);
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path filePath) : m_filePath(std::move(filePath)) {}

platform::XmlElement SettingsFile::mentalMultiplication() const
{
    return m_settingsDocument.selectChild("Ayarlar").selectChild("MentalMultiplication");
}

void SettingsFile::loadSettings()
{
    if (!m_settingsDocument.load(m_filePath) || !mentalMultiplication()) {
        createDefaultSettings();
        return;
    }
    m_settingsLanguage
        = numbers::parseInteger(m_settingsDocument.selectChild("Ayarlar").attribute("language")).value_or(1);
}

void SettingsFile::createDefaultSettings()
{
    m_settingsDocument.clear();
    m_settingsDocument.appendProcessingInstruction("xml", "version='1.0' encoding='iso-8859-9'");
    platform::XmlElement ayarlar = m_settingsDocument.appendElement("Ayarlar");
    ayarlar.setAttribute("language", "1");
    m_settingsLanguage = 1;
    writeChoices(ayarlar.appendChild("MentalMultiplication"), Choices{});
    saveSettings();
}

void SettingsFile::storeSettings(const Choices &screen, int stageOpen)
{
    if (stageOpen == 1)
        writeChoices(mentalMultiplication(), screen);
    saveSettings();
}

bool SettingsFile::saveSettings()
{
    if (m_settingsDocument.save(m_filePath))
        return true;
    std::cerr << "kalvoret: could not save the settings to " << m_filePath.string()
              << "; the file keeps its earlier content\n";
    return false;
}

Choices SettingsFile::choices() const
{
    const platform::XmlElement values = mentalMultiplication();
    const Choices defaults;
    auto listIndex = [&](const char *name, int lowest, int highest, int fallback) {
        const std::optional<int> value = numbers::parseInteger(values.attribute(name));
        return value && *value >= lowest && *value <= highest ? *value : fallback;
    };
    Choices result;
    result.set01 = listIndex("set01", 0, 1, defaults.set01);
    result.set02 = listIndex("set02", 0, 7, defaults.set02);
    result.set03 = listIndex("set03", 1, 2, defaults.set03);
    result.set04 = listIndex("set04", 0, 1, defaults.set04);
    const std::string time = values.attribute("set05");
    const bool listed = std::find(concentrationTimes.begin(), concentrationTimes.end(), time) != concentrationTimes.end();
    result.set05 = listed ? time : defaults.set05;
    return result;
}

}  // namespace settings
