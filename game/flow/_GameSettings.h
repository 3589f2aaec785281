#pragma once
#include "engine/core/Component.h"
#include "game/flow/GameSettings.h"

namespace engine {
class Scene;
}

namespace game {

// Makes the settings asset reachable everywhere in its world through the
// class-level instance: the last one created in that world, absent once that
// component is destroyed, so it never dangles.
class _GameSettings : public engine::Component {
public:
    explicit _GameSettings(const GameSettings& s) : settings(s) {}
    GameSettings settings;
    static _GameSettings* instance(engine::Scene& world);

    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace game
