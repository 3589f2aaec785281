#pragma once
// Where the squad stands on screen, for the dump's "squadScreen" section and
// for tests of the shots: per roster unit its press point (as the board's
// unitScreen gives it) and the screen box around its standing volume.
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Camera;
class Object;
class Scene;
}  // namespace engine

namespace game {
class MergeFeature;
}

namespace app {

struct UnitOnScreen {
    engine::Vec2 point{0.f};   // the press point, pixels, origin bottom left
    engine::Vec2 boxMin{0.f};  // the box around the unit's movement volume
    engine::Vec2 boxMax{0.f};
    bool inFront = false;  // the whole volume lies in front of the camera
};

// One entry per roster unit, in roster order (a destroyed entry is skipped).
std::vector<UnitOnScreen> SquadOnScreen(engine::Scene& scene, const engine::Camera& camera);

// The board holder's feature, also while the holder is off for the run (its
// cells still say which unit stood where); null without a board.
game::MergeFeature* BoardFeature(engine::Scene& scene);

}  // namespace app
