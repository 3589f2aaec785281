/*
 * Decodes a PNG through libpng's simplified API into tightly packed 8-bit RGB and looks pixels up
 * from a bottom-left origin; a failed read gives back an image of size 0.
 */
#include "support/PngImage.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace testing_support {

PngImage PngImage::Load(const std::string& path) {
    PngImage img;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return img;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
        png_image_free(&image);
        return img;
    }
    img.width = static_cast<int>(image.width);
    img.height = static_cast<int>(image.height);
    img.rgb = std::move(buffer);
    return img;
}

PngImage::Rgb PngImage::AtBottomLeft(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    // Stored rows run top down, so y is flipped: with height 4, y 0 reads row 3. With width 10, x
    // 2 in that row starts at byte (3 * 10 + 2) * 3 = 96.
    const int row = std::clamp(height - 1 - y, 0, height - 1);
    const std::size_t i =
        (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

}  // namespace testing_support
