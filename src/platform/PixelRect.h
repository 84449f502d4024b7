#pragma once

// A rectangle in whole pixels, for the layouts the core computes and the
// windows apply.
namespace platform {

struct PixelRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect &) const = default;
};

}  // namespace platform
