#include "app/FirstScreenFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace firstscreen {

namespace {

constexpr std::array<char, 8> magic{'K', 'M', 'M', 'S', 'C', 'R', 'N', '1'};
constexpr std::size_t headerBytes = 32;
// A window of 8192 x 8192 pixels; nothing bigger is read.
constexpr std::size_t largestPixels = std::size_t(8192) * 8192 * 4;

struct Header
{
    std::array<char, 8> magic;
    std::uint32_t fingerprintLength;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bytesPerLine;
    std::uint32_t format;
    std::uint32_t unused;
};
static_assert(sizeof(Header) == headerBytes);

std::size_t pixelsOffset(std::size_t fingerprintLength)
{
    return (headerBytes + fingerprintLength + 63) / 64 * 64;
}

}  // namespace

MappedPixels::~MappedPixels()
{
    munmap(m_mapping, m_length);
}

std::unique_ptr<MappedPixels> readScreenFile(const std::filesystem::path &path, std::string_view fingerprint)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st = {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const std::size_t length = regular ? static_cast<std::size_t>(st.st_size) : 0;
    const std::size_t offset = pixelsOffset(fingerprint.size());
    if (!regular || length < offset || length - offset > largestPixels) {
        ::close(fd);
        return nullptr;
    }
    void *mapping = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapping == MAP_FAILED)
        return nullptr;
    // From here on the mapping goes with the object, kept or not.
    Header header{};
    std::memcpy(&header, mapping, sizeof header);
    const auto *bytes = static_cast<const unsigned char *>(mapping);
    PixelsView pixels{bytes + offset, static_cast<int>(header.width), static_cast<int>(header.height),
                      static_cast<int>(header.bytesPerLine), header.format};
    auto mapped = std::make_unique<MappedPixels>(mapping, length, pixels);
    const std::size_t width = header.width;
    const std::size_t height = header.height;
    const bool ofThisFingerprint = header.magic == magic && header.fingerprintLength == fingerprint.size()
        && std::memcmp(bytes + headerBytes, fingerprint.data(), fingerprint.size()) == 0;
    const bool sizesFit = width > 0 && height > 0 && width <= 8192 && height <= 8192 && header.bytesPerLine >= width * 4
        && header.bytesPerLine % 4 == 0 && header.bytesPerLine * height == length - offset;
    return ofThisFingerprint && sizesFit ? std::move(mapped) : nullptr;
}

platform::FileResult writeScreenFile(const std::filesystem::path &path, std::string_view fingerprint,
                                     const PixelsView &pixels)
{
    Header header{magic,
                  static_cast<std::uint32_t>(fingerprint.size()),
                  static_cast<std::uint32_t>(pixels.width),
                  static_cast<std::uint32_t>(pixels.height),
                  static_cast<std::uint32_t>(pixels.bytesPerLine),
                  pixels.format,
                  0};
    std::string front(pixelsOffset(fingerprint.size()), '\0');
    std::memcpy(front.data(), &header, sizeof header);
    std::memcpy(front.data() + headerBytes, fingerprint.data(), fingerprint.size());
    const std::string_view body(reinterpret_cast<const char *>(pixels.data),
                                std::size_t(pixels.bytesPerLine) * std::size_t(pixels.height));
    // The pixels are written from where they are, not copied behind the
    // header first: a window's worth is several megabytes.
    return platform::writeFileAtomically(path, {}, [&](int fd, std::string_view) {
        return platform::writeAll(fd, front) && platform::writeAll(fd, body);
    });
}

std::string fileIdentity(const std::filesystem::path &path)
{
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0)
        return "-";
    char text[128];
    std::snprintf(text, sizeof text, "%llu:%llu:%lld:%lld.%09ld", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
                  static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec);
    return text;
}

std::string executableFiles(std::string_view maps)
{
    std::vector<std::string> files;
    while (!maps.empty()) {
        const std::size_t end = std::min(maps.find('\n'), maps.size());
        const std::string_view line = maps.substr(0, end);
        maps.remove_prefix(std::min(end + 1, maps.size()));
        // address perms offset device inode path
        std::array<std::string_view, 6> fields;
        std::string_view rest = line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::size_t start = rest.find_first_not_of(' ');
            if (start == std::string_view::npos)
                break;
            rest.remove_prefix(start);
            const std::size_t stop = i + 1 < fields.size() ? std::min(rest.find(' '), rest.size()) : rest.size();
            fields[i] = rest.substr(0, stop);
            rest.remove_prefix(stop);
        }
        const bool executable = fields[1].size() == 4 && fields[1][2] == 'x';
        if (executable && fields[5].starts_with('/'))
            files.push_back(std::string(fields[3]) + ' ' + std::string(fields[4]) + ' ' + std::string(fields[5]));
    }
    // Libraries load at random addresses: in the order of their names.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    std::string text;
    for (const std::string &file : files)
        text += file + '\n';
    return text;
}

std::string digest(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace firstscreen
