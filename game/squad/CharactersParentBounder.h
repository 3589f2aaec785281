#pragma once
// Keeps the squad parent (the object it sits on) between two world x bounds
// while the level state is Running. Runs after every update of the frame, so
// it corrects that frame's move: x below xBounds.x goes to xBounds.x, x above
// xBounds.y goes to xBounds.y (strict comparisons; y and z untouched). The
// squad target is never clamped, so a squad slid past a bound comes back
// only once its target is inside again. The bounds are the game settings'
// squadCenterBounds, copied on the first frame (without settings it never
// clamps, and warns once in the run).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace game {

class LevelsFeature;

class CharactersParentBounder : public engine::Component {
public:
    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Vec2 xBounds{0.f};

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnLateUpdate() override;

private:
    bool hasBounds_ = false;
    bool warned_ = false;
};

}  // namespace game
