#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The history's files as files, before and around SQLite: making the folder,
// keeping them to their owner, reading the header, telling one file from
// another, and moving a broken one aside without ever deleting a byte.
namespace records::files {

// Creates `folder` and any missing parents, each new one readable by its
// owner only. False with `why` when it cannot be made.
bool makeFolder(const std::filesystem::path &folder, std::string &why);

// Takes group and other users' access away from `path` (through links),
// whoever made it; the owner's own bits stay, so a file made read-only stays
// so. Nothing when there is no such file.
void keepToOwner(const std::filesystem::path &path);

// The same for the history `file` and the log and shared memory SQLite keeps
// beside it.
void keepFilesToOwner(const std::filesystem::path &file);

// What a file's first bytes say before SQLite opens it: with a -wal file
// beside it SQLite would rebuild the shared memory of a file that is no
// database at all, and a newer history must be left before SQLite touches
// anything beside it.
struct FileHeader
{
    bool likeSqlite = true;  // empty, or starts with SQLite's header text
    std::uint32_t userVersion = 0;  // the schema version written in it
};
FileHeader readHeader(const std::filesystem::path &file);

// True when the log or journal of `file` is there: a clean close of the
// last connection takes it away, so a program ended mid-way or another one
// has the file open.
bool logLeftBeside(const std::filesystem::path &file);

// The file as the system knows it (through links); nullopt when there is none.
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity &) const = default;
};
std::optional<FileIdentity> identityOf(const std::filesystem::path &file);

// Renames `file`, with its -wal and -shm under the names SQLite looks for,
// to <file>.<YYYYMMDD-HHMMSS>.broken (-1, -2... when taken), never
// replacing anything. The new name; nullopt with `error` (an errno) when it
// could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path &file, int &error);

}  // namespace records::files
