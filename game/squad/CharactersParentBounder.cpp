/*
 * Holds the squad parent inside sideways limits during the run. The first frame copies the limits
 * from the game settings, and each late update in the Running state then checks the position
 * against them, writing it back only when it was outside.
 */
#include "game/squad/CharactersParentBounder.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/_GameSettings.h"

namespace game {

void CharactersParentBounder::OnCreated() {
    _levelsFeature = GetScene().FindObjectOfType<LevelsFeature>();
}

void CharactersParentBounder::OnFirstFrame() {
    if (const _GameSettings* holder = _GameSettings::instance(GetScene())) {
        xBounds = holder->settings.squadCenterBounds;
        hasBounds_ = true;
    }
}

void CharactersParentBounder::OnLateUpdate() {
    const LevelsFeature* levels = _levelsFeature.Get();
    if (!levels || levels->state != EnumLevelState::Running) return;
    if (!hasBounds_) {
        if (!warned_) engine::log::Warning("No game settings: the squad's sideways bounds are off");
        warned_ = true;
        return;
    }
    engine::Object& parent = GetObject();
    engine::Vec3 p = parent.Position();
    // With bounds -2 and 2, x 2.3 becomes 2, while x 2 is left alone and nothing is written.
    if (p.x < xBounds.x)
        p.x = xBounds.x;
    else if (p.x > xBounds.y)
        p.x = xBounds.y;
    else
        return;
    parent.SetPosition(p);
}

}  // namespace game
