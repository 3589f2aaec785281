#pragma once
// The tutorial finger: whenever the player has been idle for a moment, an
// animated finger on a screen overlay shows one of two gestures.
//  - The merge hint, in Lobby, for a player who has never won a level
//    ("GameSaved" is not exactly -1 when this component is created; read
//    once) and has not merged in this scene: the finger slides from the
//    newest unit of the roster to the one before it.
//  - The running hint, in Running: the finger swings between two overlay
//    points, over a line, with its text.
// In any other state the overlay is hidden and no hint plays.
//
// Timing, per frame (OnUpdate):
//  - a press hides the overlay at once and puts the finger back on its
//    reset point; its release starts the countdown, whose length is picked
//    at every hide: 2.5 s once no merge hint is needed, 0.3 s before; when
//    it runs out (timer <= 0 after subtracting the frame time) the hint
//    shows in that frame and its first stroke starts in the next one;
//  - a stroke moves the finger moveFrameCount equal steps, one per frame,
//    the first in the frame the stroke starts; it ends in the frame after
//    its last step (or at its next step once the hint is hidden, without a
//    further move, leaving the finger on the reset point the press put it
//    on) and the next stroke starts in the frame after that;
//  - every merge stroke runs from the newest unit to the one before it,
//    read on screen at each stroke's start and end, so it follows units
//    that move.
//
// Edge cases:
//  - any press counts, also one that starts on a button: the player is
//    busy, the hint stays out of the way until the finger is lifted;
//  - a press and its release within one frame: the release is handled in
//    the next frame (a quick tap would otherwise leave the hint off);
//  - on a desktop, Up or W hold the run as a finger does: their press and
//    release count as the finger's while the level runs;
//  - with the tap-to-run comfort option, the release of the tap (or of the
//    run key) that sets the squad running is no release: the squad runs on
//    with nothing held, so the running hint stays away until the tap that
//    stops it (the run's generic release, InputFeature::OnButtonUp) starts
//    the countdown;
//  - fewer than two units in the roster: no merge hint (the overlay stays
//    hidden); once a second unit is there the countdown goes on;
//  - moveFrameCount below 1 is played as 1 (the assets check it);
//  - the first merge of the scene ends the merge hint for the rest of the
//    scene; it is not stored, so a player who quits before a win sees it
//    again at the next launch.
//
// Positions of the finger and the stroke ends are screen pixels (origin
// bottom left, y up, z 0): see OverlayPoint for how the overlay's reference
// layout becomes pixels on any window.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "game/flow/EnumLevelState.h"
#include "game/tutorial/MoveDirection.h"

namespace game {

class CharacterRefs;
class CharactersFeature;
class InputFeature;
class LevelsFeature;

class TutorialLogic : public engine::Component {
public:
    // Countdown lengths, seconds.
    static constexpr float kIdleReturning = 2.5f;
    static constexpr float kIdleFirstMerge = 0.3f;

    engine::Weak<engine::Object> startPosTransform;  // the running hint's two overlay points
    engine::Weak<engine::Object> endPosTransform;
    engine::Weak<engine::Object> finger;
    engine::Weak<engine::Object> tutorialPanel;  // shown only while a hint plays
    engine::Weak<engine::Object> fingerLineGO;
    engine::Weak<engine::Object> runningText;
    engine::Weak<engine::Object> mergeText;
    int moveFrameCount = 30;  // frames of one stroke
    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<CharactersFeature> _charactersFeature;
    engine::Weak<InputFeature> _inputFeature;
    bool mergeTutorialStarted = false;
    bool tutorialRunningStarted = false;
    bool isTutorialPause = false;
    bool isMoved = false;  // a stroke is in progress
    bool isTimerStarted = false;
    bool mergeTutorialComplete = false;
    MoveDirection direction = MoveDirection::ToLeft;
    engine::Vec3 targetPosition{0.f};  // end point of the current stroke
    float timer = kIdleReturning;
    bool isButtonPressed = false;

    void TutorialEnable(EnumLevelState state);
    void TutorialPause();
    void StartTutorial();
    void ResetFingerPosition();
    void MoveFinger();
    void SwitchDirection();
    void SwitchDirection_2();
    void TimerRun();
    void CheckButtonPressed();
    void RunningTutorial();
    void MergeTutorial();
    void MergeTutorialCompleted(CharacterRefs* dragged, CharacterRefs* target, int cell);

    // The finger's screen point.
    engine::Vec3 FingerPosition() const;
    // The two units the merge hint joins, newest first; false with fewer
    // than two units in the roster.
    bool MergePair(CharacterRefs*& newest, CharacterRefs*& before) const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    engine::Routine RunningStroke();
    engine::Routine MergeStroke();
    void Hint();
    EnumLevelState State() const;
    void SetFingerPosition(const engine::Vec3& p);
    engine::Vec3 ScreenPointOf(const engine::Weak<engine::Object>& o) const;
    engine::Vec3 UnitOnScreen(const CharacterRefs& unit) const;
    static void Show(const engine::Weak<engine::Object>& o, bool on);
    int Frames() const;

    // Tap-to-run holds the squad running with no finger down.
    bool TapHoldsTheRun() const;
    void RunReleased();

    engine::Subscription stateSubscription_;
    engine::Subscription mergedSubscription_;
    engine::Subscription runDownSubscription_;
    engine::Subscription runUpSubscription_;
    bool releaseOwed_ = false;
    // The run keys were held last frame (they stand in for the finger).
    bool runKeysHeld_ = false;
    // The run's generic hold (InputFeature) is open: pressed and not released.
    bool runHeld_ = false;
};

}  // namespace game
