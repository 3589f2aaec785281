#pragma once

namespace engine {

// The animator flags the poses react to, under the names the game's
// animators declare.
struct PoseFlags {
    bool running = false;     // "IsRunning"
    bool fight = false;       // "IsFight"
    bool grabbed = false;     // "IsGrabbed"
    bool finalDance = false;  // "IsFinalDance"
};

}  // namespace engine
