#pragma once
// The multi-frame "drag-cell A B" of a script: press over the unit on cell
// A, then each frame move the pointer by what still separates the carried
// unit from cell B on screen (so the carry's own offset is allowed for
// whatever it is), and release once the unit stands over B or after a
// frame limit.
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine
namespace game {
class CharacterRefs;
}

namespace app {

class DragCellRun {
public:
    DragCellRun(int from, int to, int line) : from_(from), to_(to), line_(line) {}

    // Feeds this frame's pointer events. Returns false when the drag is over
    // (released, or it could not start). pointer is the script's pointer.
    bool Step(engine::Scene& scene, engine::Vec2& pointer);

    // Where a finger presses a unit: its middle, where its pick volume is
    // thickest (the dump offers the same point to hand-made scripts).
    static engine::Vec3 PressPoint(const engine::Object& unit);

private:
    static constexpr int kMostFrames = 120;
    static constexpr float kCloseEnough = 0.15f;  // world units, on the board plane

    int from_, to_, line_;
    int frames_ = 0;
    bool pressed_ = false;
    bool releasing_ = false;
    engine::Weak<game::CharacterRefs> carried_;  // the unit picked on cell A
};

}  // namespace app
