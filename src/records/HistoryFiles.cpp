#include "records/HistoryFiles.h"

#include "platform/LocalTime.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records::files {

namespace {

// The local time as YYYYMMDD-HHMMSS.
std::string timestampNow()
{
    return platform::localTimeText(std::time(nullptr), "%Y%m%d-%H%M%S").value_or("00000000-000000");
}

// Renames `from` to `to` unless `to` exists; false (errno set) otherwise.
bool renameWithoutReplacing(const std::filesystem::path &from, const std::filesystem::path &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE: a hard link never replaces.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    return ::unlink(from.c_str()) == 0;
}

}  // namespace

bool makeFolder(const std::filesystem::path &folder, std::string &why)
{
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec))
        return true;
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder && !makeFolder(parent, why))
        return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        why = std::strerror(errno);
        return false;
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        why = "a file of that name is in the way";
        return false;
    }
    return true;
}

void keepToOwner(const std::filesystem::path &path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), st.st_mode & 0700);
}

void keepFilesToOwner(const std::filesystem::path &file)
{
    for (const char *suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path path = file;
        path += suffix;
        keepToOwner(path);
    }
}

FileHeader readHeader(const std::filesystem::path &file)
{
    static constexpr char magic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    FileHeader header;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return header;  // SQLite says why it cannot open it
    unsigned char head[100] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got == 0)
        return header;
    header.likeSqlite = got >= ssize_t(sizeof magic) && std::memcmp(head, magic, sizeof magic) == 0;
    if (got == sizeof head) {
        // Big-endian, at offset 60 of the 100-byte header.
        header.userVersion = std::uint32_t(head[60]) << 24 | std::uint32_t(head[61]) << 16
            | std::uint32_t(head[62]) << 8 | std::uint32_t(head[63]);
    }
    return header;
}

bool logLeftBeside(const std::filesystem::path &file)
{
    for (const char *suffix : {"-wal", "-journal"}) {
        std::filesystem::path log = file;
        log += suffix;
        if (::access(log.c_str(), F_OK) == 0)
            return true;
    }
    return false;
}

std::optional<FileIdentity> identityOf(const std::filesystem::path &file)
{
    struct stat st;
    if (::stat(file.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

std::optional<std::filesystem::path> moveAside(const std::filesystem::path &file, int &error)
{
    const std::string stamp = timestampNow();
    std::filesystem::path aside;
    bool moved = false;
    error = 0;
    for (int n = 0; n < 100 && !moved; ++n) {
        aside = file;
        aside += "." + stamp + (n ? "-" + std::to_string(n) : std::string()) + ".broken";
        moved = renameWithoutReplacing(file, aside);
        error = errno;
        if (!moved && error != EEXIST)
            break;
    }
    if (!moved)
        return std::nullopt;
    // The log goes with it, so the moved file opens with every commit it had.
    for (const char *companion : {"-wal", "-shm"}) {
        std::filesystem::path from = file;
        from += companion;
        std::filesystem::path to = aside;
        to += companion;
        if (::access(from.c_str(), F_OK) == 0)
            renameWithoutReplacing(from, to);
    }
    return aside;
}

}  // namespace records::files
