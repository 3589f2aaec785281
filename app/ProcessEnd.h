#pragma once
// How the process ends once the game has written all it keeps (the stored
// progress, the window's placement, the state dump, the log): the window, its
// GL context and the libraries' own clean-up are left to the system, which
// frees them anyway, and faster: tearing the software renderer down and
// running every library's exit handlers cost more than the last frame.
//
// A build with AddressSanitizer tears everything down as before, so that its
// leak check still sees every allocation of the game freed.
#include <memory>

namespace engine {
class Window;
}

namespace app {

// Keeps the window open until the process ends (or closes it at once where
// everything is torn down).
void KeepUntilExit(std::unique_ptr<engine::Window> window);

// Flushes the standard streams and ends the process with `status`; returns
// `status` instead where everything is torn down (main returns it).
int EndProcess(int status);

}  // namespace app
