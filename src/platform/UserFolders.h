#pragma once

#include <filesystem>

// The user's own folders, as the program's files find them: the home folder
// in the password database, and a folder of ours under an XDG base folder.
namespace platform {

// The user's home folder in the password database; empty when there is none.
std::filesystem::path accountHome();

// <xdgBase>/kalvoret when `xdgBase` (an XDG_*_HOME variable's text) is
// absolute, else <home>/<underHome>/kalvoret with home being `home` ($HOME)
// when absolute, else `accountHome` when absolute. Empty when none is known:
// never a relative path. `xdgBase` and `home` may be null. Creates nothing.
std::filesystem::path kalvoretFolder(const char *xdgBase, const char *home, const std::filesystem::path &accountHome,
                                     const std::filesystem::path &underHome);

}  // namespace platform
