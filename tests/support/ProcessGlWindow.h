#pragma once
// One hidden GL window for the whole test process, never closed. Closing the
// last GL window makes SDL unload the GL driver, and LeakSanitizer can then
// neither tell the driver's own lifetime allocations from ours nor name the
// library they came from; kept open, they stay reachable. It is also much
// faster than a window per test on the software renderer.
//
// Null, with the reason in *why, when there is no display (tests skip).
#include <string>

#include "engine/platform/Window.h"

namespace testing_support {

inline engine::Window* ProcessGlWindow(std::string* why = nullptr) {
    static std::string failure;
    static engine::Window* const window = [] {
        engine::WindowSettings s;  // the portrait 540 x 960 default
        s.hidden = true;
        s.vsync = false;
        return engine::Window::Create(s, &failure).release();
    }();
    if (why) *why = failure;
    return window;
}

}  // namespace testing_support
