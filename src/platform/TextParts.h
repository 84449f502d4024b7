#pragma once

#include <string_view>
#include <vector>

namespace platform {

// The parts of `text` between its `separator`s, in order: an empty one
// between two separators included, none after a separator at the end or in an
// empty text. The parts point into `text`.
inline std::vector<std::string_view> textParts(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const std::string_view part = text.substr(0, text.find(separator));
        parts.push_back(part);
        text.remove_prefix(part.size() < text.size() ? part.size() + 1 : part.size());
    }
    return parts;
}

}  // namespace platform
