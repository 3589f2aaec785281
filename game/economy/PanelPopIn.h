#pragma once
// A result panel pops in: each time its object is shown, its scale punches
// out and springs back to where it rests. Nothing else changes; a panel
// hidden mid-pop comes back at its resting scale.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class PanelPopIn : public engine::Component {
public:
    float punch = 0.12f;
    float duration = 0.35f;

    void OnCreated() override;
    void OnEnabled() override;

private:
    engine::Vec3 restScale_{1.f};
};

}  // namespace game
