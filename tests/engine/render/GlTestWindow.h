#pragma once
// One hidden GL window shared by every render test of this executable
// (SDL allows one video start-up at a time, and making a context per test is
// slow on the software renderer). Tests skip when no display is available.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Window.h"

namespace render_test {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Null (with the reason in *why) when no window could be made.
inline engine::Window* SharedWindow(std::string* why) {
    static std::string failure;
    static std::unique_ptr<engine::Window> window = [] {
        engine::WindowSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.hidden = true;
        s.vsync = false;
        return engine::Window::Create(s, &failure);
    }();
    if (why) *why = failure;
    return window.get();
}

}  // namespace render_test

// Skips the calling test when there is no display to render with.
#define REQUIRE_GL_WINDOW()                                                          \
    do {                                                                             \
        std::string why_;                                                            \
        if (!render_test::SharedWindow(&why_)) GTEST_SKIP() << "no GL window: " << why_; \
    } while (0)
