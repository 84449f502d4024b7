#include "platform/GradientFill.h"

#include <algorithm>
#include <cmath>

namespace platform {

void gradientFill(QImage &image, const std::vector<GradientVertex> &vertices,
                  const std::vector<GradientTriangle> &triangles)
{
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    for (const GradientTriangle &t : triangles) {
        const GradientVertex &a = vertices.at(t[0]);
        const GradientVertex &b = vertices.at(t[1]);
        const GradientVertex &c = vertices.at(t[2]);
        const double area = double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y);
        if (area == 0.0)
            continue;
        const int left = std::max(0, std::min({a.x, b.x, c.x}));
        const int right = std::min(image.width() - 1, std::max({a.x, b.x, c.x}));
        const int top = std::max(0, std::min({a.y, b.y, c.y}));
        const int bottom = std::min(image.height() - 1, std::max({a.y, b.y, c.y}));
        for (int y = top; y <= bottom; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = left; x <= right; ++x) {
                const double wa = (double(b.x - x) * (c.y - y) - double(c.x - x) * (b.y - y)) / area;
                const double wb = (double(c.x - x) * (a.y - y) - double(a.x - x) * (c.y - y)) / area;
                const double wc = 1.0 - wa - wb;
                constexpr double edge = -1e-9;
                if (wa < edge || wb < edge || wc < edge)
                    continue;
                auto channel = [&](std::uint16_t ca, std::uint16_t cb, std::uint16_t cc) {
                    const double v = wa * ca + wb * cb + wc * cc;
                    return std::clamp(static_cast<int>(v + 1e-6) >> 8, 0, 255);
                };
                line[x] = qRgb(channel(a.red, b.red, c.red), channel(a.green, b.green, c.green),
                               channel(a.blue, b.blue, c.blue));
            }
        }
    }
}

}  // namespace platform
