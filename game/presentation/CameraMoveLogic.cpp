/*
 * Drives the shots by switching virtual cameras on and off and setting their targets, with the
 * blend time kept on the camera brain. State changes arrive through the subscription and reach
 * CameraEnabler, for a completed level after DisableAll; the run's shot goes on to the
 * CameraFlyOver routine, which spreads over frames. Separately, OnUpdate moves the squad centre
 * that the cameras follow or aim at. The scene references are looked up once in OnCreated and held
 * weakly, because the scene may remove them.
 */
#include "game/presentation/CameraMoveLogic.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/comfort/ComfortFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/presentation/CameraFeature.h"
#include "game/squad/CharactersFeature.h"

namespace game {

void CameraMoveLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
    _cameraFeature = scene.FindObjectOfType<CameraFeature>();
    _charactersFeature = scene.FindObjectOfType<CharactersFeature>();
}

void CameraMoveLogic::OnEnabled() {
    if (auto* levels = _levelsFeature.Get())
        onStateChanged_ =
            levels->OnStateChanged.Subscribe([this](EnumLevelState s) { CameraMoveLogicChange(s); });
}

void CameraMoveLogic::OnDisabled() {
    onStateChanged_.Reset();
}

void CameraMoveLogic::OnUpdate() {
    MoveSquadCenterTransform();
}

void CameraMoveLogic::CameraMoveLogicChange(EnumLevelState levelState) {
    // Comes before any switch, so that the blend to the new shot has the right duration; it also
    // picks up a comfort option changed since the last state.
    ApplyComfortBlend();
    switch (levelState) {
        case EnumLevelState::Running:
            CameraEnabler(1);
            break;
        case EnumLevelState::LevelComplete:
            // Has to come first: it switches camera 0 off too, and cameras 1 to 3 would win over
            // the board shot if left on.
            DisableAll();
            CameraEnabler(0);
            break;
        case EnumLevelState::Fight:
            CameraEnabler(2);
            break;
        case EnumLevelState::FinalDance:
            CameraEnabler(3);
            break;
        // The lobby keeps the board shot it was left with; after a loss the
        // last shot stays until the scene is reloaded.
        case EnumLevelState::None:
        case EnumLevelState::Lobby:
        case EnumLevelState::LevelFailed:
        case EnumLevelState::Merge:
            break;
    }
}

// Gives null with a warning for a bad index or a removed camera, and silently when there is no
// CameraFeature. A non-null result therefore also shows that _cameraFeature is alive, which the
// callers rely on when they dereference it.
engine::VirtualCamera* CameraMoveLogic::CameraAt(int index) const {
    const CameraFeature* feature = _cameraFeature.Get();
    if (!feature) return nullptr;
    if (index < 0 || index >= static_cast<int>(feature->virtualCameras.size())) {
        engine::log::Warning("No virtual camera " + std::to_string(index));
        return nullptr;
    }
    engine::VirtualCamera* cam = feature->virtualCameras[static_cast<std::size_t>(index)].Get();
    if (!cam) engine::log::Warning("Virtual camera " + std::to_string(index) + " is gone");
    return cam;
}

void CameraMoveLogic::ShowStartButton(bool shown) const {
    if (const CameraFeature* feature = _cameraFeature.Get())
        if (engine::Object* button = feature->startButton.Get()) button->SetActive(shown);
}

void CameraMoveLogic::CameraEnabler(int index) {
    if (index == 1) {
        StartRoutine(CameraFlyOver(index));
        return;
    }
    engine::VirtualCamera* cam = CameraAt(index);
    if (!cam) return;
    // The previous camera is not switched off: with 1 and 2 both on, the later entry wins, so the
    // fight shot takes over from the run.
    cam->GetObject().SetActive(true);
    const CameraFeature& feature = *_cameraFeature.Get();
    // Camera 0 has to be aimed at the board again because the fly-over leaves it looking at the
    // squad centre.
    if (index != 0)
        cam->follow = feature.squadCenterTransform;
    else
        cam->lookAt = feature.mergeCenterTransform;  // its follow target stays as it is
    ShowStartButton(index == 0);
}

// Works out one fixed step from the gap at the start and adds it after each wait. With camera 1
// ten units away the step is 0.1, so 30 steps move camera 0 by 3 units before camera 1 comes on.
engine::Routine CameraMoveLogic::CameraFlyOver(int index) {
    engine::VirtualCamera* board = CameraAt(0);
    engine::VirtualCamera* goal = CameraAt(index);
    if (!board || !goal) co_return;
    board->lookAt = _cameraFeature->squadCenterTransform;
    // Nothing raw is kept across the waits: the scene may remove any of it.
    const engine::Weak<engine::Object> flying = &board->GetObject();
    // Reduced camera motion skips the fly-over: camera 1 comes on at once.
    int counter = ComfortFeature::Of(GetScene()).reducedMotion ? 0 : kFlyOverSteps;
    // Fixed at the start: 30 equal steps cover 30 % of the way, not more.
    const engine::Vec3 step = (goal->GetObject().Position() - flying->Position()) * kFlyOverStepShare;
    // With a counter of 0 the loop is skipped, so there is no wait at all.
    while (counter > 0) {
        co_await engine::WaitEndOfFrame();
        if (engine::Object* o = flying.Get()) o->SetPosition(o->Position() + step);
        --counter;
    }

    // Looked up again, since the camera or the whole feature may have gone during the waits.
    engine::VirtualCamera* cam = CameraAt(index);
    if (!cam) co_return;
    cam->GetObject().SetActive(true);
    cam->follow = _cameraFeature->squadCenterTransform;
    ShowStartButton(index == 0);
}

void CameraMoveLogic::DisableAll() {
    CameraFeature* feature = _cameraFeature.Get();
    if (!feature) return;
    const std::size_t count = feature->virtualCameras.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (engine::Object* center = feature->squadCenterTransform.Get())
            center->SetPosition(engine::Vec3(0.f));
        engine::VirtualCamera* cam = feature->virtualCameras[i].Get();
        if (!cam) continue;
        engine::Object& o = cam->GetObject();
        const engine::Object* pose = i < feature->defaultMergeCamTransform.size()
                                         ? feature->defaultMergeCamTransform[i].Get()
                                         : nullptr;
        // The pose list may be shorter than the camera list, or a pose may be gone; such a camera
        // stays where it is but is still switched off.
        if (pose) {
            o.SetPosition(pose->Position());
            o.SetEuler(pose->Euler());
        } else {
            engine::log::Warning("No default pose for virtual camera " + std::to_string(i));
        }
        o.SetActive(false);
        // Cleared so that the squad centre no longer drives a camera put back to its pose; cameras
        // 1 to 3 get the target again when they are next switched on.
        cam->follow.Reset();  // look-at targets are kept
    }
}

void CameraMoveLogic::MoveSquadCenterTransform() {
    const LevelsFeature* levels = _levelsFeature.Get();
    const CharactersFeature* squad = _charactersFeature.Get();
    const CameraFeature* feature = _cameraFeature.Get();
    if (!levels || !squad || !feature) return;
    if (levels->state != EnumLevelState::Running && levels->state != EnumLevelState::Fight) return;
    // With no live unit GetSquadCenterPosition returns the origin, and the centre would drift
    // there; this check leaves it in place instead.
    bool anyUnit = false;
    for (const auto& unit : squad->characters)
        if (unit) {
            anyUnit = true;
            break;
        }
    if (!anyUnit) return;
    engine::Object* center = feature->squadCenterTransform.Get();
    if (!center) return;

    const engine::Vec3 target = GetSquadCenterPosition();
    // At 20 frames per second or slower the centre lands on the target.
    const float t = engine::math::Clamp01(GetScene().GetTime().deltaTime * kSquadCenterSpeed);
    const engine::Vec3 current = center->Position();
    // At 60 frames per second t is 20 / 60, a third of the gap: from 6 units away the centre moves
    // 2. The clamp keeps a long frame from overshooting.
    center->SetPosition(current + (target - current) * t);
}

// Units at z -4 and -10 give maxZ -4 and minZ -10, so the centre lies at z -7. Only the two
// extremes count; units between them do not shift it, and neither does their x.
engine::Vec3 CameraMoveLogic::GetSquadCenterPosition() const {
    const CharactersFeature* squad = _charactersFeature.Get();
    if (!squad) return engine::Vec3(0.f);
    // Removed units read as absent and are skipped, the first live one gives y.
    const CharacterRefs* first = nullptr;
    float minZ = 0.f;
    // lowest() is the most negative float. min() is the smallest positive normal one and would
    // stay above units at negative z.
    float maxZ = std::numeric_limits<float>::lowest();
    for (const auto& entry : squad->characters) {
        const CharacterRefs* unit = entry.Get();
        if (!unit) continue;
        if (!first) first = unit;
        const float z = unit->GetObject().Position().z;
        if (z < minZ) minZ = z;
        if (z > maxZ) maxZ = z;
    }
    if (!first) return engine::Vec3(0.f);
    return {0.f, first->GetObject().Position().y, (minZ + maxZ) * 0.5f};
}

}  // namespace game

namespace game {

void CameraMoveLogic::ApplyComfortBlend() {
    CameraFeature* feature = _cameraFeature.Get();
    engine::CameraBrain* brain = feature ? feature->cameraBrain.Get() : nullptr;
    if (!brain) return;
    // Read only while still negative, so a blend shortened below is never taken for the design
    // value, and switching the option off brings the full time back.
    if (designBlend_ < 0.f) designBlend_ = brain->blendTime;
    // The smaller value wins, so a design blend already under the reduced limit is not lengthened.
    brain->blendTime = ComfortFeature::Of(GetScene()).reducedMotion
                           ? std::min(designBlend_, ComfortSettings::kReducedBlendSeconds)
                           : designBlend_;
}

}  // namespace game
