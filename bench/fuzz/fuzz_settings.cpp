// libFuzzer target: any bytes as settings.xml. Loading must never crash, and
// whatever it loads the program must find Ayarlar/MentalMultiplication and
// five values from their lists.
#include "app/SettingsFile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One scratch folder for the whole run, removed at exit (kept alive on
    // the heap so it outlives the static destructors).
    static const std::filesystem::path *folder = [] {
        // In memory where there is a tmpfs: every save is flushed to the disk.
        char name[] = "/dev/shm/kalvoret-fuzz-XXXXXX";
        char fallback[] = "/tmp/kalvoret-fuzz-XXXXXX";
        const char *made_name = ::mkdtemp(name);
        auto *made = new std::filesystem::path(made_name ? made_name : ::mkdtemp(fallback));
        std::atexit([] { std::filesystem::remove_all(*folder); });
        return made;
    }();
    const std::filesystem::path path = *folder / "settings.xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));

    settings::SettingsFile file(path);
    file.loadSettings();
    const stage::Choices c = file.choices();
    const std::string seconds = std::to_string(c.concentrationSeconds);
    const bool listed = std::find(settings::concentrationTimes.begin(), settings::concentrationTimes.end(), seconds)
        != settings::concentrationTimes.end();
    if (c.digitCount < 3 || c.digitCount > 10 || c.questionFormat < 1 || c.questionFormat > 2 || !listed)
        std::abort();
    if (!file.settingsDocument().selectChild("Ayarlar").selectChild("MentalMultiplication"))
        std::abort();
    file.storeSettings(c, 1);
    return 0;
}
