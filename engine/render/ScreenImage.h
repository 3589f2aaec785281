#pragma once
// Pixels read back from a frame: 8-bit RGBA, rows from the top of the
// picture down (as image files store them).
#include <cstdint>
#include <vector>

namespace engine {

struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4

    // x from the left, y from the top.
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

}  // namespace engine
