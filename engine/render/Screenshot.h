#pragma once
// Screenshots: reading the frame back from GL and writing it as a PNG.
//
// Call Capture/Save after the frame is drawn and before the window swaps:
// they read the back buffer of framebuffer 0 (after the swap its contents are
// undefined).
#include <string>

#include "engine/render/ScreenImage.h"

namespace engine {

class Screenshot {
public:
    // Reads width x height pixels from the bottom-left corner of the frame
    // and flips them to top-down rows. False with *error on a GL error or a
    // size that is not positive.
    static bool Capture(int width, int height, ScreenImage& out, std::string* error);
    // Writes image as an 8-bit RGB PNG (alpha dropped: frames are opaque).
    // False with *error naming the path and the cause.
    static bool WritePng(const ScreenImage& image, const std::string& path, std::string* error);
    // Capture and WritePng in one.
    static bool Save(const std::string& path, int width, int height, std::string* error);
};

}  // namespace engine
