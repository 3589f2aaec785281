#include "app/ProcessEnd.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "engine/platform/Window.h"

namespace app {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTearDown = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
constexpr bool kTearDown = true;
#else
constexpr bool kTearDown = false;
#endif
#else
constexpr bool kTearDown = false;
#endif
}  // namespace

void KeepUntilExit(std::unique_ptr<engine::Window> window) {
    if (kTearDown) return;  // closed here, as it goes out of scope
    // Still reachable through this pointer when the process ends.
    [[maybe_unused]] static engine::Window* kept = nullptr;
    kept = window.release();
}

int EndProcess(int status) {
    if (kTearDown) return status;
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    std::fflush(nullptr);
    _exit(status);
}

}  // namespace app
