#include "platform/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A new, empty, uniquely named file in `folder`; -1 when none can be made.
int createTemporary(const std::filesystem::path &folder, const std::string &stem, std::string &name)
{
    name = (folder / (stem + ".XXXXXX")).string();
    return ::mkstemp(name.data());
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path &path, std::string_view bytes)
{
    return writeFileAtomically(path, bytes, writeAll);
}

bool writeFileAtomically(const std::filesystem::path &path, std::string_view bytes, const ContentWriter &write)
{
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::string temporary;
    const int fd = createTemporary(folder, "." + path.filename().string(), temporary);
    if (fd < 0)
        return false;

    // mkstemp makes the file private; a settings file is an ordinary one.
    ::fchmod(fd, 0644);
    bool ok = write(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself survive a power cut.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool folderIsWritable(const std::filesystem::path &folder)
{
    std::string name;
    const int fd = createTemporary(folder, ".kalvoret-probe", name);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(name.c_str());
    return true;
}

}  // namespace platform
