#include "records/KeystrokeCodec.h"

#include <charconv>
#include <cstdint>

namespace records::keystrokes {

namespace {

// The keys in the order of their codes: a keystroke's first byte is its
// key's index x 21 + its cell (0..20), 252 codes in all.
constexpr std::string_view keys = "0123456789x>";
constexpr int cellCodes = 21;

bool knownKey(char key)
{
    return keys.find(key) != std::string_view::npos;
}

}  // namespace

std::string encode(const std::vector<Keystroke> &list)
{
    std::string bytes;
    bytes.reserve(list.size() * 3);
    std::int64_t before = 0;
    for (const Keystroke &key : list) {
        const auto index = keys.find(key.key);
        if (index == std::string_view::npos || key.cell < 0 || key.cell >= cellCodes)
            continue;  // never made by a stage: nothing to keep
        bytes.push_back(static_cast<char>(static_cast<unsigned char>(index * cellCodes + std::size_t(key.cell))));
        const std::int64_t delta = key.ms - before;
        before = key.ms;
        // Zigzag: small steps either way take few bytes.
        auto value = (static_cast<std::uint64_t>(delta) << 1) ^ static_cast<std::uint64_t>(delta >> 63);
        do {
            const auto low = static_cast<unsigned char>(value & 0x7f);
            value >>= 7;
            bytes.push_back(static_cast<char>(value ? low | 0x80 : low));
        } while (value);
    }
    return bytes;
}

bool decodeInto(std::string_view bytes, std::vector<Keystroke> &list)
{
    list.clear();
    std::int64_t before = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto code = static_cast<unsigned char>(bytes[at++]);
        if (code >= keys.size() * cellCodes) {
            list.clear();
            return false;
        }
        Keystroke key;
        key.key = keys[code / cellCodes];
        key.cell = code % cellCodes;
        std::uint64_t value = 0;
        int shift = 0;
        for (;;) {
            if (at >= bytes.size() || shift > 63) {
                list.clear();
                return false;
            }
            const auto byte = static_cast<unsigned char>(bytes[at++]);
            value |= std::uint64_t(byte & 0x7f) << shift;
            shift += 7;
            if (!(byte & 0x80))
                break;
        }
        const auto delta = static_cast<std::int64_t>((value >> 1) ^ (~(value & 1) + 1));
        key.ms = before + delta;
        before = key.ms;
        list.push_back(key);
    }
    return true;
}

std::optional<std::vector<Keystroke>> decode(std::string_view bytes)
{
    std::vector<Keystroke> list;
    if (!decodeInto(bytes, list))
        return std::nullopt;
    return list;
}

void appendText(std::string &text, const std::vector<Keystroke> &keys)
{
    // Each keystroke made in place and added at once: the export writes
    // millions of them. A cell takes at most 11 characters, a time 20.
    char item[40];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        char *end = item;
        if (i > 0)
            *end++ = ' ';
        *end++ = keys[i].key;
        *end++ = ':';
        end = std::to_chars(end, item + 15, keys[i].cell).ptr;
        *end++ = '@';
        end = std::to_chars(end, item + sizeof item, keys[i].ms).ptr;
        text.append(item, end);
    }
}

std::string toText(const std::vector<Keystroke> &keys)
{
    std::string text;
    appendText(text, keys);
    return text;
}

std::optional<std::vector<Keystroke>> fromText(std::string_view text)
{
    std::vector<Keystroke> keys;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view item = text.substr(at, end - at);
        const std::size_t colon = item.find(':');
        const std::size_t sign = item.find('@');
        if (item.size() < 5 || colon != 1 || sign == std::string_view::npos || sign < 3 || !knownKey(item[0]))
            return std::nullopt;
        Keystroke key;
        key.key = item[0];
        const auto cell = std::from_chars(item.data() + 2, item.data() + sign, key.cell);
        const auto ms = std::from_chars(item.data() + sign + 1, item.data() + item.size(), key.ms);
        if (cell.ec != std::errc() || cell.ptr != item.data() + sign || ms.ec != std::errc()
            || ms.ptr != item.data() + item.size() || key.cell < 0 || key.cell >= cellCodes)
            return std::nullopt;
        keys.push_back(key);
        at = end + 1;
    }
    return keys;
}

}  // namespace records::keystrokes
