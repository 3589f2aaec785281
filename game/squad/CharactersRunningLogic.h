#pragma once
// The squad's run: the scripted start, hold to run, drag to slide, the
// running animation and the units' facing. One in the scene; the object it
// sits on is the reference point O of the start (the game puts it at the
// origin).
//
// Subscribed when enabled, in this order: play button's OnStartButtonClick,
// InputFeature's OnButtonDown, OnButtonUp, OnDrag, CharactersFeature's
// AllCharactersIsDead.
//
// Timing and edge-case policy:
//  - The start (InitialRunBeginned, any state): every unit of the roster gets
//    a routine that moves it by -step once a frame for 50 frames, with step =
//    ((p.x / 3 - O.x) / 50, 0, (p.z / 3 + 4 - O.z) / 50) from its world
//    position p at the click. The first move lands inside the click; in the
//    51st frame the unit's "IsRunning" goes false and its velocity to zero,
//    and the routine of the roster's last unit sets isRunningActivate. A unit
//    destroyed meanwhile skips its remaining moves; its routine still ends on
//    time, so the flag still comes. An empty roster starts nothing.
//  - isRunningActivate is cleared only by StopMoving (the whole squad dead);
//    a won level keeps it, so the next level's squad can be steered from its
//    first running frame.
//  - Press and release (Running only) switch every unit's body to
//    non-kinematic with zero velocity and set "IsRunning" to held; they do
//    not look at isRunningActivate.
//  - Every held frame (Running and isRunningActivate) moves the squad target
//    forward (-z) by charactersSpeed * dt, and sideways by the pointer's
//    world x delta * charactersSlideSensitivity only in frames the pointer
//    moved sideways; the squad parent closes characterMovingSmooth * dt
//    (clamped to [0, 1]) of its gap to the target.
//  - Every Running frame each unit turns toward the direction from the squad
//    parent's current to its previous position (identity when it stood
//    still), by smoothed frame time * 10, clamped to [0, 1].
//  - With the tap-to-run comfort option, a run toggled on during the start
//    is set running again (RunningActivator(true)) when the last unit's
//    start ends, so that the squad does not glide with its flags down.
//  - Tuning is read from the game settings at every use; without them
//    nothing moves and one warning says so.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace game {

class InputFeature;
class LevelsFeature;
class CharactersFeature;
class CharacterRefs;
class PlayLevelButtonFeature;
struct GameSettings;

class CharactersRunningLogic : public engine::Component {
public:
    static constexpr int kInitialRunFrames = 50;
    // The start pulls every unit to a third of its offset, and 4 units ahead.
    static constexpr float kInitialRunSpread = 3.f;
    static constexpr float kInitialRunAhead = 4.f;
    // Facing follow rate, per second of smoothed frame time.
    static constexpr float kTurnRate = 10.f;

    engine::Weak<InputFeature> _inputFeature;
    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<CharactersFeature> _charactersFeature;
    engine::Weak<PlayLevelButtonFeature> _buttonFeature;
    bool isRunningActivate = false;
    engine::Vec3 prevSquadPos{0.f};

    void InitialRunBeginned();
    void StartCharacter(const engine::Vec3& inputPosition);
    void StopCharacters(const engine::Vec3& inputPosition);
    void MoveCharacters(const engine::Vec3& inputPosition, const engine::Vec3& delta, bool isDragged);
    void StopMoving();
    void RunningActivator(bool isActive);
    void Move(const engine::Vec3& inputPosition, const engine::Vec3& _delta, bool isDragged);
    void RotateCharacters();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    engine::Routine InitialRun(engine::Weak<CharacterRefs> character, engine::Vec3 newPosition,
                               bool lastCharacter);
    bool IsRunningState() const;
    const GameSettings* Settings();

    std::vector<engine::Subscription> subscriptions_;
    bool warnedNoSettings_ = false;

    // The generic pointer is down (between OnButtonDown and OnButtonUp):
    // with tap-to-run, a run toggled on during the start gets its
    // "IsRunning" back when the start ends.
    bool held_ = false;
};

}  // namespace game
