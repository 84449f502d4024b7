#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Reading and replacing one small file safely: nothing here blocks on a
// FIFO, reads a device without end, replaces a link by a plain file, changes
// a file's mode or replaces a file its owner made read-only.
namespace platform {

// What a write did; `why` says what went wrong, in words for a message.
struct FileResult
{
    bool ok = false;
    std::string why;

    explicit operator bool() const { return ok; }
};

// What a read found.
enum class ReadOutcome {
    Read,  // `bytes` holds the whole file
    Missing,  // no file of that name (or a link to nothing)
    Unreadable,  // a regular file that could not be opened or read
    NotRegular,  // a FIFO, a device, a folder: not read at all
    TooLarge,  // a regular file over the limit: not read
};

struct FileRead
{
    ReadOutcome outcome = ReadOutcome::Missing;
    std::string bytes;
    std::string why;  // empty when outcome is Read
};

// Reads `path` (through links) when it is a regular file of at most `maxBytes`
// bytes. Opening never waits for a FIFO's writer, and a device is never read.
FileRead readRegularFile(const std::filesystem::path &path, std::size_t maxBytes);

// The file a save of `path` replaces: `path` with every symbolic link along
// the chain followed to its final target (which need not exist yet). Empty
// when the chain loops or a link cannot be read.
std::filesystem::path finalTarget(const std::filesystem::path &path);

// Writes `bytes` to a new temporary file in the folder of finalTarget(path),
// flushes it to the disk and renames it over that target, so a link stays a
// link and readers see either the old file or the new one. The new file keeps
// the old one's mode (and owner, where we may set it); a new file gets 0666
// less the umask. A target that is not a regular file, or that is read-only
// (no write bit, or not writable by us), is not replaced. On failure the old
// file is untouched and the temporary file removed.
FileResult writeFileAtomically(const std::filesystem::path &path, std::string_view bytes);

// The same, with the write of the temporary file's content done by `write`
// (given the open file descriptor and the bytes; false means the write
// failed). Tests use it to break a save half-way.
using ContentWriter = std::function<bool(int fd, std::string_view bytes)>;
FileResult writeFileAtomically(const std::filesystem::path &path, std::string_view bytes, const ContentWriter &write);

// The same for a file only its owner may read or write: the new file gets
// mode 0600 whatever the old one had, before any of `bytes` is written.
FileResult writeOwnerOnlyFileAtomically(const std::filesystem::path &path, std::string_view bytes);
// The same with the whole content written by `write` (given no bytes): for a
// file too large to hold in memory first.
FileResult writeOwnerOnlyFileAtomically(const std::filesystem::path &path, const ContentWriter &write);

// The same, owner only, for a file that is the program's own and nobody
// else's to name: a symbolic link at `path` is replaced by the new file,
// never written through, so whatever it points to stays as it is.
FileResult writeOwnFileAtomically(const std::filesystem::path &path, std::string_view bytes);

// Writes all of `bytes` to `fd`, again after an interruption. False on an
// error (errno says which).
bool writeAll(int fd, std::string_view bytes);

// The name our temporary files for `fileName` start with; a full name adds six
// letters or digits and ".tmp": ".settings.xml.kalvoret-Ab3dE9.tmp".
std::string temporaryPrefix(const std::string &fileName);

// Removes temporary files a killed save of `path` left in its target's folder:
// only regular files of ours named by temporaryPrefix, and only when no save
// is writing them (a save holds a lock on its file). Returns how many went.
int removeStaleTemporaries(const std::filesystem::path &path);

// True when files can be created and renamed in `folder`, judged without
// creating anything: a folder we may write and search, on a mount that is not
// read-only, with at least one write bit set (a folder nobody may write is
// meant to stay as it is, even for root, whom the permission check lets by).
bool folderIsWritable(const std::filesystem::path &folder);

}  // namespace platform
