#pragma once
#include "engine/core/Component.h"

namespace game {

// Keeps its object once per launch: when created it counts the scene objects
// carrying its object's tag; a second copy destroys its own object, the first
// survives scene loads.
class GlobalGameObject : public engine::Component {
public:
    void OnCreated() override;
};

}  // namespace game
