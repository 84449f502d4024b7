#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// Triangle gradients: every pixel inside a triangle gets the linear mix of
// its three corners' colours, weighted by the pixel's position. Colour
// channels are 16-bit (8-bit value x 256), for smooth mixes between close
// colours.
struct GradientVertex
{
    int x = 0;
    int y = 0;
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    std::uint16_t alpha = 0;
};

using GradientTriangle = std::array<int, 3>;  // indexes into the vertex list

// Fills the triangles on `image` (in its device pixels). A pixel is sampled at
// its top-left corner, so a pixel on a vertex takes that vertex's colour, and
// pixels on an edge two triangles share get the same colour from both.
void gradientFill(QImage &image, const std::vector<GradientVertex> &vertices,
                  const std::vector<GradientTriangle> &triangles);

}  // namespace platform
