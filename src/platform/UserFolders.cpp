#include "platform/UserFolders.h"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::filesystem::path accountHome()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    return found && found->pw_dir ? std::filesystem::path(found->pw_dir) : std::filesystem::path();
}

std::filesystem::path kalvoretFolder(const char *xdgBase, const char *home, const std::filesystem::path &accountHome,
                                     const std::filesystem::path &underHome)
{
    auto absolute = [](const char *text) { return text && std::filesystem::path(text).is_absolute(); };
    if (absolute(xdgBase))
        return std::filesystem::path(xdgBase) / "kalvoret";
    if (absolute(home))
        return std::filesystem::path(home) / underHome / "kalvoret";
    if (accountHome.is_absolute())
        return accountHome / underHome / "kalvoret";
    return {};
}

}  // namespace platform
