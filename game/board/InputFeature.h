#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace game {

// The generic pointer events, raised by InputLogic once per frame. Positions
// and deltas are world points (see InputLogic for the depths they are taken
// at). One in the scene; it holds nothing but the events.
class InputFeature : public engine::Component {
public:
    // World point of the press, at the corrected depth.
    engine::Event<engine::Vec3> OnButtonDown;
    // World point of the release, at depth zPos (not corrected).
    engine::Event<engine::Vec3> OnButtonUp;
    // World point of the pointer (corrected depth), world delta since the
    // previous sample at depth zPos, and whether the pointer moved sideways.
    engine::Event<engine::Vec3, engine::Vec3, bool> OnDrag;
    // Never raised.
    engine::Event<float> OnSlide;
    // Raised in every drag frame while InputLogic's timer is below 0.
    engine::Event<> OnResetSlide;

    // Up or W held (or pressed this frame): the keyboard's hold of the run,
    // which InputLogic follows like a held finger while the level runs.
    static bool RunKeysHeld(const engine::Input& input) {
        auto key = [&](const char* name) { return input.GetKey(name) || input.GetKeyDown(name); };
        return key("up") || key("w");
    }
};

}  // namespace game
