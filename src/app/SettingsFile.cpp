#include "app/SettingsFile.h"

#include "platform/AtomicFile.h"
#include "platform/Numbers.h"
#include "platform/TextParts.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace settings {

namespace {

// A package's list of files is a few lines; a longer file is not ours.
constexpr std::size_t maxPackageListBytes = 1024 * 1024;

bool isAbsolute(const std::filesystem::path &path)
{
    return path.is_absolute();
}

// The program file itself, as the kernel names it: bytes, never converted,
// and absolute.
std::filesystem::path executablePath()
{
    std::error_code ec;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec || !isAbsolute(executable) ? std::filesystem::path() : executable;
}

}  // namespace

bool installedIntoSystem(const std::filesystem::path &executable, const std::filesystem::path &packageList)
{
    const std::filesystem::path program = executable.lexically_normal();
    auto part = program.begin();
    if (!program.is_absolute() || part == program.end() || ++part == program.end())
        return false;
    for (const char *system : {"usr", "opt", "bin", "sbin", "lib", "lib32", "lib64", "libx32"}) {
        if (*part == system)
            return true;
    }
    // A package may put the program elsewhere: its list of files then names
    // it, one absolute path a line.
    const platform::FileRead list = platform::readRegularFile(packageList, maxPackageListBytes);
    for (const std::string_view line : platform::textParts(list.bytes, '\n')) {
        if (std::filesystem::path(line).lexically_normal() == program)
            return true;
    }
    return false;
}

std::filesystem::path settingsFolder(const std::filesystem::path &executable, const char *xdgConfigHome,
                                     const char *home, const std::filesystem::path &accountHome,
                                     const std::filesystem::path &packageList)
{
    if (isAbsolute(executable) && !installedIntoSystem(executable, packageList)
        && platform::folderIsWritable(executable.parent_path()))
        return executable.parent_path();
    const std::filesystem::path config = platform::kalvoretFolder(xdgConfigHome, home, accountHome, ".config");
    if (config.empty())
        return {};
    std::error_code ignored;
    std::filesystem::create_directories(config, ignored);
    return config;
}

std::filesystem::path settingsFilePath()
{
    const std::filesystem::path folder = settingsFolder(executablePath(), std::getenv("XDG_CONFIG_HOME"),
                                                        std::getenv("HOME"), platform::accountHome());
    return folder.empty() ? folder : folder / "settings.xml";
}

namespace {

// set01 .. set05, in that order, each as the decimal text of its list index
// (set03 the format's number, set05 the concentration list's entry).
void writeChoices(platform::XmlElement values, const Choices &choices)
{
    values.setAttribute("set01", choices.entryDirection == stage::EntryDirection::RightToLeft ? "0" : "1");
    values.setAttribute("set02", std::to_string(choices.digitCount - 3));
    values.setAttribute("set03", std::to_string(choices.questionFormat));
    values.setAttribute("set04", choices.clockShown ? "0" : "1");
    values.setAttribute("set05", std::to_string(choices.concentrationSeconds));
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path filePath) : m_filePath(std::move(filePath)) {}

SettingsFile::~SettingsFile()
{
    waitForSaves();
}

void SettingsFile::saveInBackground()
{
    m_inBackground = true;
}

void SettingsFile::waitForSaves()
{
    // The saving thread ends once nothing waits; a save made meanwhile by
    // this thread cannot be, as this thread is here.
    if (m_saving.valid())
        m_saving.wait();
}

platform::XmlElement SettingsFile::mentalMultiplication() const
{
    return m_settingsDocument.selectChild("Ayarlar").selectChild("MentalMultiplication");
}

void SettingsFile::loadSettings()
{
    if (!isAbsolute(m_filePath)) {
        keepInMemory("kalvoret: there is no folder to keep settings.xml in (the program's folder is not writable "
                     "and no home folder is known); the settings are kept in memory for this run");
        createDefaultSettings();
        return;
    }
    platform::removeStaleTemporaries(m_filePath);
    const platform::FileRead file = platform::readRegularFile(m_filePath, maxSettingsBytes);
    if (file.outcome == platform::ReadOutcome::NotRegular || file.outcome == platform::ReadOutcome::TooLarge) {
        keepInMemory("kalvoret: " + m_filePath.string() + " is not read (" + file.why
                     + "); the default settings are used for this run and the file is left as it is");
        createDefaultSettings();
        return;
    }
    if (file.outcome != platform::ReadOutcome::Read || !m_settingsDocument.loadFromBytes(file.bytes)
        || !mentalMultiplication()) {
        createDefaultSettings();
        return;
    }
    m_settingsLanguage
        = platform::numbers::parseInteger(m_settingsDocument.selectChild("Ayarlar").attribute("language")).value_or(1);
}

void SettingsFile::keepInMemory(const std::string &why)
{
    m_keptInMemory = why;
    report(why);
}

void SettingsFile::report(const std::string &message)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_reported.insert(message).second)
        std::fprintf(stderr, "%s\n", message.c_str());
}

void SettingsFile::createDefaultSettings()
{
    m_settingsDocument.clear();
    m_settingsDocument.appendProcessingInstruction("xml", "version='1.0' encoding='iso-8859-9'");
    platform::XmlElement ayarlar = m_settingsDocument.appendElement("Ayarlar");
    ayarlar.setAttribute("language", "1");
    m_settingsLanguage = 1;
    writeChoices(ayarlar.appendChild("MentalMultiplication"), Choices{});
    save();
}

void SettingsFile::storeSettings(const Choices &screen, int stageOpen)
{
    if (stageOpen == 1)
        writeChoices(mentalMultiplication(), screen);
    save();
}

void SettingsFile::save()
{
    if (!m_inBackground || !m_keptInMemory.empty()) {
        saveSettings();
        return;
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_waiting = m_settingsDocument.toBytes();
    // A saving thread still at work takes it when done with the save it
    // writes: it ends only under the lock, once nothing waits.
    if (!m_writing) {
        m_writing = true;
        m_saving = std::async(std::launch::async, [this] { writeWaiting(); });
    }
}

void SettingsFile::writeWaiting()
{
    for (;;) {
        std::string bytes;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_waiting) {
                m_writing = false;
                return;
            }
            bytes = std::move(*m_waiting);
            m_waiting.reset();
        }
        write(bytes);
    }
}

bool SettingsFile::saveSettings()
{
    if (!m_keptInMemory.empty())
        return false;
    waitForSaves();
    return write(m_settingsDocument.toBytes());
}

bool SettingsFile::write(const std::string &bytes)
{
    const platform::FileResult saved = platform::writeFileAtomically(m_filePath, bytes);
    if (!saved)
        report("kalvoret: could not save the settings to " + m_filePath.string() + " (" + saved.why
               + "); the file keeps its earlier content");
    return saved.ok;
}

Choices SettingsFile::choices() const
{
    const platform::XmlElement values = mentalMultiplication();
    const Choices defaults;
    auto listIndex = [&](const char *name, int lowest, int highest) {
        const std::optional<int> value = platform::numbers::parseInteger(values.attribute(name));
        return value && *value >= lowest && *value <= highest ? value : std::nullopt;
    };
    Choices result;
    if (const std::optional<int> set01 = listIndex("set01", 0, 1))
        result.entryDirection = *set01 == 0 ? stage::EntryDirection::RightToLeft : stage::EntryDirection::LeftToRight;
    result.digitCount = listIndex("set02", 0, 7).value_or(defaults.digitCount - 3) + 3;
    result.questionFormat = listIndex("set03", 1, 2).value_or(defaults.questionFormat);
    result.clockShown = listIndex("set04", 0, 1).value_or(defaults.clockShown ? 0 : 1) == 0;
    const std::string time = values.attribute("set05");
    const bool listed
        = std::find(concentrationTimes.begin(), concentrationTimes.end(), time) != concentrationTimes.end();
    if (listed)
        result.concentrationSeconds = platform::numbers::parseInteger(time).value_or(defaults.concentrationSeconds);
    return result;
}

}  // namespace settings
