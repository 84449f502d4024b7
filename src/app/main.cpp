#include "app/SettingsFile.h"
#include "platform/XmlDocument.h"
#include "stage/StageRecord.h"

#include <cstdlib>
#include <filesystem>

int main(int, char **)
{
    const std::filesystem::path programFolder = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::filesystem::path folder
        = settings::settingsFolder(programFolder, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    settings::SettingsFile settingsFile(folder / "settings.xml");
    settingsFile.loadSettings();
    platform::XmlDocument stageRecord;
    stage::buildStageRecordTemplate(stageRecord);
    return 0;
}
