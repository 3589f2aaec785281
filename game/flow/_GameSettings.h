#pragma once
#include "engine/core/Component.h"
#include "game/flow/GameSettings.h"

namespace game {

// Makes the settings asset reachable everywhere through the class-level
// instance. The instance is the last one created; it is cleared when that
// component is destroyed, so it never dangles.
class _GameSettings : public engine::Component {
public:
    explicit _GameSettings(const GameSettings& s) : settings(s) {}
    GameSettings settings;
    static _GameSettings* instance;

    void OnCreated() override { instance = this; }
    void OnDestroyed() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace game
