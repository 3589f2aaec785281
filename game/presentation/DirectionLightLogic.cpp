/*
 * Swings the scene's directional light to its run angles over several frames and puts the recorded
 * angles back on Lobby. Creation finds the features and records those angles; enabling then links
 * the start button to the turn and level-state changes to the reset. The turn is a routine, so it
 * spreads over frames, while the reset is one assignment.
 */
#include "game/presentation/DirectionLightLogic.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/economy/PlayLevelButtonFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/presentation/DirectionLightFeature.h"

namespace game {

void DirectionLightLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    _directionLight = scene.FindObjectOfType<DirectionLightFeature>();
    _buttonFeature = scene.FindObjectOfType<PlayLevelButtonFeature>();
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
    if (const DirectionLightFeature* light = _directionLight.Get())
        if (const engine::Object* sun = light->directionLightTransform.Get())
            dirLightStartEuler = sun->Euler();
}

void DirectionLightLogic::OnEnabled() {
    if (auto* button = _buttonFeature.Get())
        onStartButtonClick_ =
            button->OnStartButtonClick.Subscribe([this] { DirectionLightTurnToRunPosition(); });
    if (auto* levels = _levelsFeature.Get())
        onStateChanged_ = levels->OnStateChanged.Subscribe([this](EnumLevelState s) { StateChanged(s); });
}

// Dropping the handles keeps further presses and state changes from reaching this component;
// OnEnabled fills them again.
void DirectionLightLogic::OnDisabled() {
    onStartButtonClick_.Reset();
    onStateChanged_.Reset();
}

void DirectionLightLogic::DirectionLightTurnToRunPosition() {
    StartRoutine(DirectionLightTurn());
}

engine::Routine DirectionLightLogic::DirectionLightTurn() {
    const DirectionLightFeature* light = _directionLight.Get();
    if (!light || !light->directionLightTransform) co_return;
    // A copied weak handle, so that after each wait the routine can ask whether the light still
    // exists instead of using an old pointer.
    const engine::Weak<engine::Object> sun = light->directionLightTransform;
    const float n = light->rotateStepsCount;
    if (!(n > 0.f)) co_return;  // no step; also keeps the division below off zero
    const engine::Vec3 start = sun->Euler();
    // The x step is subtracted and the y step added: from x 50 to xEuler 20 in 30 frames takes 1
    // degree off each time, and a yEuler of 60 adds 2.
    const float xStep = (start.x - light->xEuler) / n;
    const float yStep = light->yEuler / n;
    // Counts down from n: a fractional n takes the next whole number of steps.
    for (float remaining = n; remaining > 0.f; remaining -= 1.f) {
        engine::Object* o = sun.Get();
        if (!o) co_return;
        const engine::Vec3 e = o->Euler();
        o->SetEuler({e.x - xStep, e.y + yStep, e.z});
        co_await engine::WaitFrames(1);
    }
}

void DirectionLightLogic::StateChanged(EnumLevelState state) {
    if (state != EnumLevelState::Lobby) return;
    if (const DirectionLightFeature* light = _directionLight.Get())
        if (engine::Object* sun = light->directionLightTransform.Get()) sun->SetEuler(dirLightStartEuler);
}

}  // namespace game
