// libpng reports failures by longjmp back to a setjmp point, which skips C++
// destructors. The one function that sets that point (WriteRows) therefore
// holds nothing but plain pointers and numbers; everything with a destructor
// lives in its caller.
#include "engine/render/Screenshot.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/render/GlApi.h"

namespace engine {

namespace {

// Carries libpng's message out of the error callback to WritePng. The fixed array means there is
// no destructor for the longjmp to skip; longer messages are cut to 255 characters.
struct PngFailure {
    char message[256];
};

// libpng requires that this handler never returns. The message is copied first, because
// png_longjmp sends control straight to the setjmp in WriteRows.
void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

// A warning does not fail the write; the empty handler also keeps libpng from printing it to
// stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// Writes the rows; false with failure->message set when libpng gives up.
bool WriteRows(std::FILE* file, png_bytep* rows, int width, int height, PngFailure* failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, OnPngError, OnPngWarning);
    if (!png) {
        std::snprintf(failure->message, sizeof failure->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 on the direct call. When a later png call fails, control comes back here
    // with 1 and takes the cleanup branch. png and info are set before this point and left alone
    // until the final destroy, so both are still usable after the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        if (!info) std::snprintf(failure->message, sizeof failure->message, "out of memory");
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool Screenshot::Capture(int width, int height, ScreenImage& out, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error)
            *error = "screenshot size " + std::to_string(width) + "x" + std::to_string(height) + " is empty";
        return false;
    }
    // GL keeps error flags until they are read. Without this, an error left by earlier drawing
    // would be blamed on the read-back below.
    while (glGetError() != GL_NO_ERROR) {
    }
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    std::vector<std::uint8_t> bottomUp(out.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Alignment 1 means no padding at row ends, so each row is exactly width * 4 bytes, as the
    // flip assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = "reading the frame back failed (GL error " + std::to_string(e) + ")";
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL delivers the bottom row first. With height 3, output rows 0, 1 and 2 come from rows 2, 1
    // and 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
    return true;
}

bool Screenshot::WritePng(const ScreenImage& image, const std::string& path, std::string* error) {
    // Negative sizes count as 0, so two negative sides cannot multiply into a plausible pixel
    // count.
    const std::size_t pixels = static_cast<std::size_t>(image.width > 0 ? image.width : 0) *
                               static_cast<std::size_t>(image.height > 0 ? image.height : 0);
    if (pixels == 0 || image.rgba.size() != pixels * 4) {
        if (error)
            *error = "cannot write screenshot " + path + ": the image is empty or its size does not match";
        return false;
    }
    std::vector<std::uint8_t> rgb(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) std::memcpy(&rgb[i * 3], &image.rgba[i * 4], 3);
    // These pointers lead into rgb, which must not be resized until WriteRows is done.
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<std::size_t>(y)] = &rgb[static_cast<std::size_t>(y) * image.width * 3];

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = "cannot write screenshot " + path + ": " + std::strerror(errno);
        return false;
    }
    PngFailure failure{};
    const bool written = WriteRows(file, rows.data(), image.width, image.height, &failure);
    // Closing flushes buffered bytes, so a full disk may show up only here. The file is closed
    // whether or not the rows were written.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(path.c_str());
        if (error)
            *error = "cannot write screenshot " + path + ": " +
                     (written ? std::string(std::strerror(errno)) : failure.message);
        return false;
    }
    return true;
}

bool Screenshot::Save(const std::string& path, int width, int height, std::string* error) {
    ScreenImage image;
    return Capture(width, height, image, error) && WritePng(image, path, error);
}

}  // namespace engine
