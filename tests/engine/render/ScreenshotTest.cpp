// Screenshots land on disk as top-down PNGs of the frame; failures say why.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "SunlitYard.h"

namespace {

using render_test::kHeight;
using render_test::kWidth;

// Reads a PNG back as RGB rows, top first.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<png_byte>& rgb) {
    // libpng's simplified reader works in two halves: the first reads the header and fills in the
    // size, the second decodes the pixels. The version must be set before the first call, or
    // libpng refuses the image.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Has to be set between the two halves, as it decides both the conversion and the buffer size
    // below: three bytes a pixel, so 180 by 320 gives 172800 bytes.
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    // A row stride of 0 means rows packed without padding, which the index sums in the test below
    // rely on.
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

TEST(Screenshot, WritesTheFrameTopRowFirst) {
    REQUIRE_GL_WINDOW();
    render_test::SunlitYard yard;
    yard.Frame();
    const auto path = std::filesystem::path(::testing::TempDir()) / "mp_screenshot_frame.png";
    std::string error;
    ASSERT_TRUE(engine::Screenshot::Save(path.string(), kWidth, kHeight, &error)) << error;

    int w = 0, h = 0;
    std::vector<png_byte> rgb;
    ASSERT_TRUE(ReadPng(path.string(), w, h, rgb));
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // The top row is sky, the bottom row grass: the rows were flipped from
    // GL's bottom-up order.
    const png_byte* top = &rgb[(static_cast<std::size_t>(kWidth) / 2) * 3];
    // Skips 319 full rows and then 90 pixels: (319 * 180 + 90) * 3 = 172530, the middle of the
    // last row.
    const png_byte* bottom = &rgb[((static_cast<std::size_t>(kHeight) - 1) * kWidth + kWidth / 2) * 3];
    EXPECT_GT(top[2], top[0]) << "sky blue on top";
    EXPECT_GT(bottom[1], bottom[2]) << "green grass at the bottom";
    // And it is the same frame Capture reads.
    const std::uint8_t* captured = yard.image.At(kWidth / 2, 0);
    // PNG loses nothing, so the bytes must match exactly. The captured image has four bytes a
    // pixel and the file was read with three, but the first three are red, green and blue in both.
    EXPECT_EQ(top[0], captured[0]);
    EXPECT_EQ(top[1], captured[1]);
    EXPECT_EQ(top[2], captured[2]);
    std::filesystem::remove(path);
}

// Runs without asking for a GL window, so each of these calls has to fail before it needs a
// context.
TEST(Screenshot, FailuresNameTheCause) {
    engine::ScreenImage image;
    image.width = 2;
    image.height = 2;
    // Two by two pixels of four bytes make 16, so the image itself is valid and the missing
    // directory is the one cause of the first failure.
    image.rgba.assign(16, 255);
    std::string error;
    const std::string missingDir =
        (std::filesystem::path(::testing::TempDir()) / "no_such_dir" / "shot.png").string();
    EXPECT_FALSE(engine::Screenshot::WritePng(image, missingDir, &error));
    EXPECT_NE(error.find(missingDir), std::string::npos) << error;
    // This is the system's own wording for a missing path, so the message must carry the system
    // error as well as the path.
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    // Three bytes no longer fit the 2 by 2 size, which calls for 16.
    image.rgba.resize(3);
    EXPECT_FALSE(engine::Screenshot::WritePng(image, "unused.png", &error));
    EXPECT_NE(error.find("size does not match"), std::string::npos) << error;

    EXPECT_FALSE(engine::Screenshot::Capture(0, 10, image, &error));
    // The text is the requested size, width 0 by height 10, and not a hexadecimal number.
    EXPECT_NE(error.find("0x10"), std::string::npos) << error;
}

}  // namespace
