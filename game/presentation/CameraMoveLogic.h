#pragma once
// Picks the camera shot from the level state and keeps the squad centre in
// the middle of the squad.
//
// On each OnStateChanged: Running starts the fly-over (camera 0 travels 30
// hundredths of the way toward camera 1 over 30 end-of-frames while aiming
// at the squad centre, then camera 1 comes on); Fight switches on camera 2,
// FinalDance camera 3; LevelComplete resets every camera to its default pose
// and off, then switches camera 0 on aiming at the board. Every other state
// changes nothing. Cameras switched on stay on until DisableAll.
//
// With the reduced-motion comfort option on, the fly-over is skipped
// (camera 1 comes on at once) and shot blends last at
// most ComfortSettings::kReducedBlendSeconds.
//
// Every frame while Running or Fight with a live unit in the roster, the
// squad centre moves toward GetSquadCenterPosition() by a share of
// frame time x 20 (clamped to 1) of the gap.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"
#include "game/flow/EnumLevelState.h"

namespace engine {
class VirtualCamera;
}

namespace game {

class LevelsFeature;
class CameraFeature;
class CharactersFeature;

class CameraMoveLogic : public engine::Component {
public:
    static constexpr int kFlyOverSteps = 30;
    static constexpr float kFlyOverStepShare = 1.f / 100.f;
    static constexpr float kSquadCenterSpeed = 20.f;  // per second, times frame time

    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<CameraFeature> _cameraFeature;
    engine::Weak<CharactersFeature> _charactersFeature;

    void CameraMoveLogicChange(EnumLevelState levelState);
    // Switches on virtual camera index with its targets; 1 starts the fly-over instead.
    void CameraEnabler(int index);
    // Every camera back to its default pose, switched off, follow target
    // cleared; the squad centre back to the origin.
    void DisableAll();
    void MoveSquadCenterTransform();
    // (0, y of the first unit, middle of the z range). The z range starts at
    // [0, lowest float] rather than empty: units on the course sit at z <= 0,
    // so minZ only falls and maxZ only rises. Asked only with a live unit.
    engine::Vec3 GetSquadCenterPosition() const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    // The fly-over, always started with index 1.
    engine::Routine CameraFlyOver(int index);
    engine::VirtualCamera* CameraAt(int index) const;
    void ShowStartButton(bool shown) const;

    engine::Subscription onStateChanged_;

    // Reduced camera motion (a comfort option): shorter blends between
    // shots, and no fly-over at the start of the run.
    void ApplyComfortBlend();
    float designBlend_ = -1.f;  // the brain's own blend time, once read
};

}  // namespace game
