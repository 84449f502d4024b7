#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

std::string errorText(int error)
{
    return std::generic_category().message(error);
}

FileResult failure(std::string why)
{
    return FileResult{false, std::move(why)};
}

std::string kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

constexpr std::string_view nameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t randomLength = 6;
constexpr std::string_view temporarySuffix = ".tmp";

bool isOurTemporaryName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + randomLength + temporarySuffix.size() || !name.starts_with(prefix)
        || !name.ends_with(temporarySuffix))
        return false;
    const std::string_view random = name.substr(prefix.size(), randomLength);
    return random.find_first_not_of(nameLetters) == std::string_view::npos;
}

// A new, empty file named by temporaryPrefix in `folder`, created with 0666 so
// the umask (and any default ACL) shapes its mode, and locked so no cleaner
// takes it while we write it. -1 with errno set when none can be made.
int createTemporary(const std::filesystem::path &folder, const std::string &fileName, std::string &name)
{
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, nameLetters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string letters(randomLength, ' ');
        for (char &c : letters)
            c = nameLetters[pick(random)];
        name = (folder / (temporaryPrefix(fileName) + letters + std::string(temporarySuffix))).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // A cleaner in another run may have removed the file between its
        // creation and our lock; then it has no name left and we start over.
        const bool locked = ::flock(fd, LOCK_EX) == 0;
        struct stat st;
        if (!locked || ::fstat(fd, &st) != 0 || st.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

int removeStaleIn(const std::filesystem::path &folder, const std::string &fileName)
{
    const std::string prefix = temporaryPrefix(fileName);
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path &candidate = it->path();
        if (!isOurTemporaryName(candidate.filename().native(), prefix))
            continue;
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // A save that is still writing holds the lock; a killed one does not.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(candidate.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

std::filesystem::path folderOf(const std::filesystem::path &file)
{
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// A file the user made read-only stays as it is, even for root.
bool mayReplace(const std::filesystem::path &file, const struct stat &st)
{
    return (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

// How replaceFile treats the file it replaces.
enum class Replacing {
    ThroughLinks,  // the final target of any links, its mode and owner kept
    OwnerOnly,  // the same, the new file 0600 whatever the old one had
    OwnFile,  // `path` itself, a link there replaced; 0600
};

FileResult replaceFile(const std::filesystem::path &path, std::string_view bytes, const ContentWriter &write,
                       Replacing replacing);

}  // namespace

FileRead readRegularFile(const std::filesystem::path &path, std::size_t maxBytes)
{
    FileRead result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        result.outcome = error == ENOENT || error == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::Unreadable;
        result.why = errorText(error);
        return result;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        result.outcome = ReadOutcome::Unreadable;
        result.why = errorText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        result.outcome = ReadOutcome::NotRegular;
        result.why = "it is " + kindOf(st.st_mode) + ", not a regular file";
    } else if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        result.outcome = ReadOutcome::TooLarge;
    } else {
        // Read one byte past the limit: a file that grows meanwhile (or a
        // kernel file whose size says 0) still stops there. The buffer starts
        // at the size the file has and grows only if it turns out longer, so
        // a small file never costs a buffer of the limit's size.
        result.outcome = ReadOutcome::Read;
        const std::size_t limit = maxBytes + 1;
        result.bytes.resize(std::min(limit, static_cast<std::size_t>(st.st_size) + 1));
        size_t have = 0;
        while (have < limit) {
            if (have == result.bytes.size())
                result.bytes.resize(std::min(limit, std::max<std::size_t>(2 * have, 4096)));
            const ssize_t n = ::read(fd, result.bytes.data() + have, result.bytes.size() - have);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result.outcome = ReadOutcome::Unreadable;
                result.why = errorText(errno);
                break;
            }
            if (n == 0)
                break;
            have += static_cast<size_t>(n);
        }
        result.bytes.resize(result.outcome == ReadOutcome::Read ? have : 0);
        if (have > maxBytes)
            result.outcome = ReadOutcome::TooLarge;
    }
    if (result.outcome == ReadOutcome::TooLarge) {
        result.bytes.clear();
        result.why = "it is larger than " + std::to_string(maxBytes) + " bytes";
    }
    ::close(fd);
    return result;
}

std::filesystem::path finalTarget(const std::filesystem::path &path)
{
    // The kernel gives up after 40 links; so do we.
    std::filesystem::path current = path;
    for (int hops = 0; hops <= 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, ec)))
            return current;
        const std::filesystem::path target = std::filesystem::read_symlink(current, ec);
        if (ec)
            return {};
        // Joined, never normalised: ".." in a link means what the kernel says.
        current = target.is_absolute() ? target : folderOf(current) / target;
    }
    return {};
}

std::string temporaryPrefix(const std::string &fileName)
{
    return "." + fileName + ".kalvoret-";
}

int removeStaleTemporaries(const std::filesystem::path &path)
{
    const std::filesystem::path target = finalTarget(path);
    return target.empty() ? 0 : removeStaleIn(folderOf(target), target.filename().string());
}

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

FileResult writeFileAtomically(const std::filesystem::path &path, std::string_view bytes)
{
    return writeFileAtomically(path, bytes, writeAll);
}

FileResult writeFileAtomically(const std::filesystem::path &path, std::string_view bytes, const ContentWriter &write)
{
    return replaceFile(path, bytes, write, Replacing::ThroughLinks);
}

FileResult writeOwnerOnlyFileAtomically(const std::filesystem::path &path, std::string_view bytes)
{
    return replaceFile(path, bytes, writeAll, Replacing::OwnerOnly);
}

FileResult writeOwnerOnlyFileAtomically(const std::filesystem::path &path, const ContentWriter &write)
{
    return replaceFile(path, {}, write, Replacing::OwnerOnly);
}

FileResult writeOwnFileAtomically(const std::filesystem::path &path, std::string_view bytes)
{
    return replaceFile(path, bytes, writeAll, Replacing::OwnFile);
}

namespace {

FileResult replaceFile(const std::filesystem::path &path, std::string_view bytes, const ContentWriter &write,
                       Replacing replacing)
{
    const std::filesystem::path target = replacing == Replacing::OwnFile ? path : finalTarget(path);
    if (target.empty())
        return failure("its symbolic links cannot be followed");
    const std::filesystem::path folder = folderOf(target);
    const std::string fileName = target.filename().string();
    removeStaleIn(folder, fileName);

    struct stat old;
    bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return failure(errorText(errno));
    // Our own file's name taken by a link: the rename replaces the link.
    if (exists && S_ISLNK(old.st_mode))
        exists = false;
    if (exists && !S_ISREG(old.st_mode))
        return failure("it is " + kindOf(old.st_mode) + ", not a regular file");
    if (exists && !mayReplace(target, old))
        return failure("it is read-only");

    std::string temporary;
    const int fd = createTemporary(folder, fileName, temporary);
    if (fd < 0)
        return failure(errorText(errno));
    if (exists) {
        // The replacement is the same file to its owner: same owner where we
        // may set it, same mode (set after the owner, which clears set-id bits).
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            // Only root (or a member of the old group) may hand the file over;
            // otherwise the new file is simply ours.
            [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        }
        ::fchmod(fd, old.st_mode & 07777);
    }
    // Before the first byte goes in, so no other user ever reads one.
    if (replacing != Replacing::ThroughLinks)
        ::fchmod(fd, 0600);

    errno = 0;
    int error = 0;
    if (!write(fd, bytes))
        error = errno ? errno : EIO;
    else if (::fsync(fd) != 0)
        error = errno;
    else if (::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    // Closed only after the rename: until the file has its final name our lock
    // keeps a cleaner in another run away from it.
    ::close(fd);
    if (error) {
        ::unlink(temporary.c_str());
        return failure(errorText(error));
    }
    // Make the rename itself survive a power cut.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return FileResult{true, {}};
}

}  // namespace

bool folderIsWritable(const std::filesystem::path &folder)
{
    struct stat st;
    struct statvfs mount;
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0222) != 0
        && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0
        && !(::statvfs(folder.c_str(), &mount) == 0 && (mount.f_flag & ST_RDONLY));
}

}  // namespace platform
