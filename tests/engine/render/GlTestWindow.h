#pragma once
// One hidden GL window shared by every render test of this executable
// (making a context per test is slow on the software renderer). Tests skip
// when no window can be made.
//
// The window is never closed: it lives until the process exits. Closing it
// would unload the GL driver, and LeakSanitizer could then no longer name the
// driver as the owner of the allocations it keeps for the process's life
// (see LeakSuppressions.cpp).
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Window.h"

namespace render_test {

constexpr int kWidth = 180;
constexpr int kHeight = 320;

// Null (with the reason in *why) when no window could be made.
inline engine::Window* SharedWindow(std::string* why) {
    static std::string failure;
    static engine::Window* const window = [] {
        engine::WindowSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.hidden = true;
        s.vsync = false;
        return engine::Window::Create(s, &failure).release();
    }();
    if (why) *why = failure;
    return window;
}

}  // namespace render_test

// Skips the calling test when there is no display to render with.
#define REQUIRE_GL_WINDOW()                                                              \
    do {                                                                                 \
        std::string why_;                                                                \
        if (!render_test::SharedWindow(&why_)) GTEST_SKIP() << "no GL window: " << why_; \
    } while (0)
