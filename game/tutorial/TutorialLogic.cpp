/*
 * Runs the hint finger as a small per-frame state machine. Level-state events choose the running
 * or the merge hint, input hides it and arms a countdown, and the countdown's end lets coroutine
 * strokes push the finger along in equal steps. The shared flags decide what a frame does:
 * isTutorialPause separates counting from moving, isTimerStarted lets the count run, and isMoved
 * allows one stroke at a time. TutorialPause and StartTutorial both reset finger, direction and
 * target together, so a hint begins from a known pose.
 */
#include "game/tutorial/TutorialLogic.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/board/InputFeature.h"
#include "game/comfort/ComfortFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/squad/CharacterRefs.h"
#include "game/squad/CharactersFeature.h"
#include "game/tutorial/OverlayPoint.h"

namespace game {

namespace {
// "GameSaved" holds exactly this once the player has won a level.
constexpr int kGameSavedAfterAWin = -1;
}  // namespace

// ------------------------------------------------------------- lifecycle

void TutorialLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    // The features are looked up first because State() below reads _levelsFeature. The saved flag
    // must also be known before TutorialEnable, which uses it to choose the merge hint and the
    // countdown length.
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
    _charactersFeature = scene.FindObjectOfType<CharactersFeature>();
    _inputFeature = scene.FindObjectOfType<InputFeature>();
    mergeTutorialComplete = keys::GameSaved.Read(scene.Store()) == kGameSavedAfterAWin;
    TutorialEnable(State());
    // Arms the first countdown without a press, so a new player who touches nothing still gets the
    // hint.
    if (!mergeTutorialComplete) isTimerStarted = true;
}

void TutorialLogic::OnEnabled() {
    if (auto* levels = _levelsFeature.Get())
        stateSubscription_ =
            levels->OnStateChanged.Subscribe([this](EnumLevelState s) { TutorialEnable(s); });
    if (auto* characters = _charactersFeature.Get())
        mergedSubscription_ = characters->OnCharactersMerged.Subscribe(
            [this](CharacterRefs* a, CharacterRefs* b, int cell) { MergeTutorialCompleted(a, b, cell); });
    if (auto* input = _inputFeature.Get()) {
        // The run's press only records the open hold. Hiding the hint on a press is done by
        // polling in CheckButtonPressed.
        runDownSubscription_ = input->OnButtonDown.Subscribe([this](engine::Vec3) { runHeld_ = true; });
        runUpSubscription_ = input->OnButtonUp.Subscribe([this](engine::Vec3) { RunReleased(); });
    }
}

void TutorialLogic::OnDisabled() {
    stateSubscription_.Reset();
    mergedSubscription_.Reset();
    runDownSubscription_.Reset();
    runUpSubscription_.Reset();
    // A release raised while unsubscribed would go unheard, and a stale hold would keep
    // TapHoldsTheRun true.
    runHeld_ = false;
    // Stroke routines end with the component; a later enable starts afresh.
    isMoved = false;
}

void TutorialLogic::OnUpdate() {
    // Input comes first, so a press hides the hint before this frame can count or start a stroke,
    // and a release lets the countdown begin in the same frame.
    CheckButtonPressed();
    if (tutorialRunningStarted)
        RunningTutorial();
    else if (mergeTutorialStarted)
        MergeTutorial();
}

// ---------------------------------------------------------------- states

EnumLevelState TutorialLogic::State() const {
    const LevelsFeature* levels = _levelsFeature.Get();
    return levels ? levels->state : EnumLevelState::None;
}

void TutorialLogic::TutorialEnable(EnumLevelState state) {
    tutorialRunningStarted = state == EnumLevelState::Running;
    if (state == EnumLevelState::Lobby) {
        mergeTutorialStarted = !mergeTutorialComplete;
    } else {
        mergeTutorialStarted = false;
        if (state != EnumLevelState::Running) {
            Show(tutorialPanel, false);
            return;
        }
    }
    // Refills the countdown but leaves isTimerStarted alone, so a countdown that was already armed
    // goes on in the new state.
    TutorialPause();
}

void TutorialLogic::MergeTutorialCompleted(CharacterRefs*, CharacterRefs*, int) {
    // The complete flag keeps later Lobby entries from choosing the merge hint and makes the next
    // pause use the longer countdown. The started flag stops the current one.
    mergeTutorialComplete = true;
    mergeTutorialStarted = false;
}

void TutorialLogic::TutorialPause() {
    // A stroke in flight notices this flag only when it resumes, so isMoved may stay true for a
    // while after the pause.
    isTutorialPause = true;
    Show(tutorialPanel, false);
    ResetFingerPosition();
    timer = mergeTutorialComplete ? kIdleReturning : kIdleFirstMerge;
}

void TutorialLogic::StartTutorial() {
    // Reset again although the pause already did it: the pixel points depend on the window, which
    // may have changed during the countdown.
    ResetFingerPosition();
    const EnumLevelState state = State();
    tutorialRunningStarted = state == EnumLevelState::Running;
    mergeTutorialStarted = state == EnumLevelState::Lobby;
    Show(tutorialPanel, true);
    isTutorialPause = false;
    // Disarmed here so that the next countdown needs a fresh release, or MergeTutorial finding no
    // pair.
    isTimerStarted = false;
    Show(fingerLineGO, state == EnumLevelState::Running);
    Show(runningText, state == EnumLevelState::Running);
    Show(mergeText, state == EnumLevelState::Lobby);
}

// ----------------------------------------------------------------- frame

void TutorialLogic::CheckButtonPressed() {
    const engine::Input* input = GetScene().GetSystem<engine::Input>();
    if (!input) return;
    const bool pointerDown = input->GetMouseButtonDown();
    // A tap with press and release both in frame N takes the press branch and sets releaseOwed_;
    // frame N+1 then sees pointerUp here. A new press in N+1 cancels the debt, since it brings its
    // own release.
    const bool pointerUp = input->GetMouseButtonUp() || (releaseOwed_ && !pointerDown);
    releaseOwed_ = false;
    // On a desktop the run keys hold the squad running as a finger does
    // (InputLogic): their press and release count as the finger's, while
    // the level runs. The hold ends when neither is held.
    const bool keys = State() == EnumLevelState::Running && InputFeature::RunKeysHeld(*input);
    // Edges come from comparing with last frame. Leaving Running with a key held also makes keys
    // false, so that counts as a release.
    const bool keyDown = keys && !runKeysHeld_;
    const bool keyUp = !keys && runKeysHeld_;
    runKeysHeld_ = keys;
    // A press wins over a release seen in the same frame. A release counts only when the other
    // source is not holding too: lifting the mouse with a run key down changes nothing, and the
    // reverse.
    if (pointerDown || keyDown) {
        isButtonPressed = true;
        TutorialPause();
        releaseOwed_ = pointerDown && !input->GetMouseButton();
    } else if (!TapHoldsTheRun() && ((pointerUp && !keys) || (keyUp && !input->GetMouseButton()))) {
        isButtonPressed = false;
        isTimerStarted = true;
    }
}

bool TutorialLogic::TapHoldsTheRun() const {
    return runHeld_ && State() == EnumLevelState::Running && ComfortFeature::Of(GetScene()).tapToRun;
}

void TutorialLogic::RunReleased() {
    // The tap that stops a tap-to-run squad: its release, raised as the
    // run's, is the one that counts (the pointer's own may come first).
    const bool tapHeld = TapHoldsTheRun();
    // TapHoldsTheRun reads runHeld_, so its answer is taken before the hold is closed; the other
    // way round it would be false every time.
    runHeld_ = false;
    if (!tapHeld) return;
    isButtonPressed = false;
    isTimerStarted = true;
}

void TutorialLogic::RunningTutorial() {
    Hint();
}

void TutorialLogic::MergeTutorial() {
    CharacterRefs *newest = nullptr, *before = nullptr;
    // During a press the roster is not consulted; Hint returns by itself then.
    if (!isButtonPressed && !MergePair(newest, before)) {
        // Nothing to join: stay hidden, ready to count down once there is.
        if (!isTutorialPause) TutorialPause();
        // StartTutorial cleared this flag, so without setting it a hint hidden for lack of a pair
        // would wait for another press and release.
        isTimerStarted = true;
        return;
    }
    Hint();
}

void TutorialLogic::Hint() {
    if (isButtonPressed) return;
    if (!isTutorialPause)
        MoveFinger();
    else if (isTimerStarted)
        TimerRun();
}

void TutorialLogic::TimerRun() {
    // At 60 frames a second, 0.3 s takes about 18 frames.
    timer -= GetScene().GetTime().deltaTime;
    if (timer <= 0.f) StartTutorial();
}

// --------------------------------------------------------------- strokes

void TutorialLogic::MoveFinger() {
    if (isMoved) return;
    if (tutorialRunningStarted)
        StartRoutine(RunningStroke());
    else if (mergeTutorialStarted)
        StartRoutine(MergeStroke());
}

int TutorialLogic::Frames() const {
    // Keeps the step division away from zero and gives every stroke at least one move.
    return std::max(moveFrameCount, 1);
}

engine::Routine TutorialLogic::RunningStroke() {
    isMoved = true;
    // From (900, 200) to (300, 200) in 30 frames the step is (-20, 0).
    const engine::Vec3 step = (targetPosition - FingerPosition()) / static_cast<float>(Frames());
    // The pause is tested after each wait and before the next move, so a finger that was just
    // reset is not pushed off its point.
    for (int counter = Frames();; --counter) {
        if (counter <= 0 || isTutorialPause) break;
        SetFingerPosition(FingerPosition() + step);
        co_await engine::WaitFrames(1);
    }
    // Hidden by a press: the press has put the finger back on its reset
    // point with the next stroke's way, so that stays.
    if (!isTutorialPause) SwitchDirection();
    isMoved = false;
}

engine::Routine TutorialLogic::MergeStroke() {
    isMoved = true;
    // After a reset the direction is ToLeft, so this call flips it to ToRight, puts the finger on
    // the newest unit and aims at the one before. The call after the loop flips it back, which is
    // why each stroke runs the same way.
    SwitchDirection_2();
    const engine::Vec3 step = (targetPosition - FingerPosition()) / static_cast<float>(Frames());
    for (int counter = Frames();; --counter) {
        if (counter <= 0 || isTutorialPause) break;
        SetFingerPosition(FingerPosition() + step);
        co_await engine::WaitFrames(1);
    }
    if (!isTutorialPause) SwitchDirection_2();
    isMoved = false;
}

void TutorialLogic::ResetFingerPosition() {
    // The finger waits at the end point and aims at the start point. ToLeft matches that for the
    // running hint and also makes the first merge stroke begin at the newest unit.
    SetFingerPosition(ScreenPointOf(endPosTransform));
    direction = MoveDirection::ToLeft;
    targetPosition = ScreenPointOf(startPosTransform);
}

// Changes only the aim. The next stroke works out its step from where the finger really is, so
// rounding does not build up.
void TutorialLogic::SwitchDirection() {
    if (direction == MoveDirection::ToRight) {
        direction = MoveDirection::ToLeft;
        targetPosition = ScreenPointOf(startPosTransform);
    } else {
        direction = MoveDirection::ToRight;
        targetPosition = ScreenPointOf(endPosTransform);
    }
}

void TutorialLogic::SwitchDirection_2() {
    CharacterRefs *newest = nullptr, *before = nullptr;
    if (!MergePair(newest, before)) return;  // the stroke ends with the hint hidden
    const engine::Vec3 a = UnitOnScreen(*newest);
    const engine::Vec3 b = UnitOnScreen(*before);
    if (direction == MoveDirection::ToRight) {
        direction = MoveDirection::ToLeft;
        targetPosition = a;
        SetFingerPosition(b);
    } else {
        direction = MoveDirection::ToRight;
        targetPosition = b;
        SetFingerPosition(a);
    }
}

// --------------------------------------------------------------- helpers

bool TutorialLogic::MergePair(CharacterRefs*& newest, CharacterRefs*& before) const {
    // Walks from the back, where the newest unit is, and skips references that are gone: [A, gone,
    // B] gives B, then A. With a single unit newest is set although the result is false, so
    // callers must test the result.
    newest = before = nullptr;
    const CharactersFeature* characters = _charactersFeature.Get();
    if (!characters) return false;
    const auto& roster = characters->characters;
    for (auto it = roster.rbegin(); it != roster.rend(); ++it) {
        CharacterRefs* unit = it->Get();
        if (!unit) continue;
        if (!newest) {
            newest = unit;
        } else {
            before = unit;
            return true;
        }
    }
    return false;
}

engine::Vec3 TutorialLogic::FingerPosition() const {
    return ScreenPointOf(finger);
}

void TutorialLogic::SetFingerPosition(const engine::Vec3& p) {
    if (engine::Object* f = finger.Get()) OverlayPoint::Place(*f, p);
}

engine::Vec3 TutorialLogic::ScreenPointOf(const engine::Weak<engine::Object>& o) const {
    engine::Object* object = o.Get();
    return object ? OverlayPoint::Of(*object) : engine::Vec3(0.f);
}

engine::Vec3 TutorialLogic::UnitOnScreen(const CharacterRefs& unit) const {
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (!camera) return engine::Vec3(0.f);
    const engine::Vec3 p = camera->WorldToScreenPoint(unit.GetObject().Position());
    // The depth is dropped because finger points keep z at 0.
    return engine::Vec3(p.x, p.y, 0.f);
}

void TutorialLogic::Show(const engine::Weak<engine::Object>& o, bool on) {
    if (engine::Object* object = o.Get()) object->SetActive(on);
}

}  // namespace game
