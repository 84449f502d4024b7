#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace platform {

// Writes `bytes` to a new temporary file beside `path`, flushes it to the disk
// and renames it over `path`. Readers see either the old file or the new one,
// never a truncated one. False when any step failed; the old file is then
// untouched and the temporary file removed.
bool writeFileAtomically(const std::filesystem::path &path, std::string_view bytes);

// The same, with the write of the temporary file's content done by `write`
// (given the open file descriptor and the bytes; false means the write
// failed). Tests use it to break a save half-way.
using ContentWriter = std::function<bool(int fd, std::string_view bytes)>;
bool writeFileAtomically(const std::filesystem::path &path, std::string_view bytes, const ContentWriter &write);

// True when a file can be created in `folder` (tried, not guessed from the
// permission bits, which say nothing for root or read-only mounts).
bool folderIsWritable(const std::filesystem::path &folder);

}  // namespace platform
