#pragma once

#include "platform/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// The settings window's first screen kept in the user's cache folder: its
// pixels as a start showed them, with a fingerprint of everything they were
// drawn from (see FirstScreen). A later start with the same fingerprint shows
// them at once and builds the window behind them.
//
// The file: a 32-byte header (the magic "KMMSCRN1", then the fingerprint's
// length, the width, the height, the bytes per line and the pixel format, each
// an unsigned 32-bit number in the machine's byte order), the fingerprint,
// and the pixels from the next multiple of 64 bytes to the end of the file.
namespace firstscreen {

struct PixelsView
{
    const unsigned char *data = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    std::uint32_t format = 0;  // the toolkit's number for the pixel format
};

// A screen file's pixels, mapped from the file; valid while this lives.
class MappedPixels
{
public:
    MappedPixels(void *mapping, std::size_t length, PixelsView pixels)
        : m_mapping(mapping), m_length(length), m_pixels(pixels)
    {}
    ~MappedPixels();
    MappedPixels(const MappedPixels &) = delete;
    MappedPixels &operator=(const MappedPixels &) = delete;

    const PixelsView &pixels() const { return m_pixels; }

private:
    void *m_mapping;
    std::size_t m_length;
    PixelsView m_pixels;
};

// The pixels of the screen file at `path` when it is a whole, well-formed
// file of `fingerprint`; null when there is none, when it was kept for
// another fingerprint, or when it is cut short or damaged.
std::unique_ptr<MappedPixels> readScreenFile(const std::filesystem::path &path, std::string_view fingerprint);

// Replaces the screen file at `path` (readers see the old file or the new
// one, never half of one). `pixels` has 4 bytes a pixel.
platform::FileResult writeScreenFile(const std::filesystem::path &path, std::string_view fingerprint,
                                     const PixelsView &pixels);

// Text that changes whenever the file at `path` (through links) is replaced
// or rewritten: its device, inode, size and modification time; "-" when there
// is no such file.
std::string fileIdentity(const std::filesystem::path &path);

// The files a process has mapped executable, from the text of its
// /proc/PID/maps: one "device inode path" line for each, once, in sorted
// order and without addresses (libraries load at other addresses at every
// run). A library an upgrade replaced is another inode.
std::string executableFiles(std::string_view maps);

// A 64-bit digest of `bytes` (FNV-1a) as 16 hexadecimal digits.
std::string digest(std::string_view bytes);

}  // namespace firstscreen
