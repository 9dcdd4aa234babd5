// A picture in memory: 8-bit RGBA pixels, row by row from the top, four bytes a pixel, no padding.
// Screen captures are these; WritePng stores one as a PNG file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace purrfall {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y) as {r, g, b, a}; {0, 0, 0, 0} outside the picture.
    std::array<std::uint8_t, 4> At(int x, int y) const;
};

// Writes the picture as a PNG file; false (and the reason in error, when given) when it cannot.
bool WritePng(const Picture& picture, const std::string& path, std::string* error = nullptr);
// Reads a PNG (or any picture SDL_image reads) into RGBA; an empty picture when it cannot.
Picture ReadPicture(const std::string& path);

}  // namespace purrfall
