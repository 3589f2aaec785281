#pragma once
// Reads a PNG written by the game's screenshots, for pixel checks in tests.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct PngImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel

    // Empty image when the file cannot be read.
    static PngImage Load(const std::string& path);
    bool Empty() const { return width == 0 || height == 0; }
    // Pixel at (x, y) with the origin at the bottom left, y up (the game's
    // screen convention), clamped to the image.
    struct Rgb {
        int r, g, b;
    };
    Rgb AtBottomLeft(int x, int y) const;
};

}  // namespace testing_support
