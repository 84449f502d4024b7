#pragma once

#include "platform/PixelRect.h"

#include <QColor>
#include <QRect>

#include <cstdint>

// The core's plain values as the windows hand them to Qt.
namespace platform {

// An opaque colour from its 0xRRGGBB value.
inline QColor colour(std::uint32_t rgb)
{
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

inline QRect toRect(const PixelRect &r)
{
    return {r.left, r.top, r.width, r.height};
}

}  // namespace platform
