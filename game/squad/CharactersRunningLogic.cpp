/*
 * Drives the squad: the opening dash, the steered run and the way units face. The start button
 * launches one InitialRun routine per live unit, and the one for the last unit sets
 * isRunningActivate, without which pointer drags move nothing. From then on drags shift the squad
 * target and pull the squad parent after it, while press and release switch the running animation.
 * Each update in the Running state turns the units by the parent's latest movement.
 * AllCharactersIsDead closes the gate again.
 */
#include "game/squad/CharactersRunningLogic.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "game/board/InputFeature.h"
#include "game/comfort/ComfortFeature.h"
#include "game/economy/PlayLevelButtonFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/_GameSettings.h"
#include "game/squad/CharactersFeature.h"

namespace game {

namespace {
// Normalised linear interpolation along the shorter arc.
engine::Quat Nlerp(const engine::Quat& from, engine::Quat to, float t) {
    // q and -q are the same rotation; a negative dot product means the blend would go the long way
    // round, so one of them is flipped.
    if (glm::dot(from, to) < 0.f) to = -to;
    // Blending shortens the quaternion: halfway between rotations 90 degrees apart its length is
    // about 0.92, so it is brought back to 1.
    return glm::normalize(from * (1.f - t) + to * t);
}
}  // namespace

void CharactersRunningLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    _inputFeature = scene.FindObjectOfType<InputFeature>();
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
    _charactersFeature = scene.FindObjectOfType<CharactersFeature>();
    _buttonFeature = scene.FindObjectOfType<PlayLevelButtonFeature>();
}

void CharactersRunningLogic::OnEnabled() {
    if (auto* button = _buttonFeature.Get())
        subscriptions_.push_back(button->OnStartButtonClick.Subscribe([this] { InitialRunBeginned(); }));
    if (auto* input = _inputFeature.Get()) {
        subscriptions_.push_back(
            input->OnButtonDown.Subscribe([this](engine::Vec3 at) { StartCharacter(at); }));
        subscriptions_.push_back(
            input->OnButtonUp.Subscribe([this](engine::Vec3 at) { StopCharacters(at); }));
        subscriptions_.push_back(
            input->OnDrag.Subscribe([this](engine::Vec3 at, engine::Vec3 delta, bool dragged) {
                MoveCharacters(at, delta, dragged);
            }));
    }
    if (auto* characters = _charactersFeature.Get())
        subscriptions_.push_back(characters->AllCharactersIsDead.Subscribe([this] { StopMoving(); }));
}

void CharactersRunningLogic::OnDisabled() {
    for (auto& s : subscriptions_) s.Reset();
    subscriptions_.clear();
}

bool CharactersRunningLogic::IsRunningState() const {
    const LevelsFeature* levels = _levelsFeature.Get();
    return levels && levels->state == EnumLevelState::Running;
}

const GameSettings* CharactersRunningLogic::Settings() {
    if (const _GameSettings* holder = _GameSettings::instance(GetScene())) return &holder->settings;
    if (!warnedNoSettings_) engine::log::Warning("No game settings: the squad cannot run");
    warnedNoSettings_ = true;
    return nullptr;
}

// ------------------------------------------------------------ the start

void CharactersRunningLogic::InitialRunBeginned() {
    CharactersFeature* characters = _charactersFeature.Get();
    if (!characters) return;
    // Copied: a routine's first move runs inside StartRoutine. An entry that
    // reads as absent is no unit: the flag comes with the last live one.
    CharacterList roster = characters->characters;
    std::erase_if(roster, [](const engine::Weak<CharacterRefs>& u) { return !u; });
    // Counted from 1 so that i equals the size on the final unit: of three, only the third gets
    // last.
    std::size_t i = 1;
    for (const auto& unit : roster) {
        const bool last = i == roster.size();
        ++i;
        CharacterRefs* refs = unit.Get();
        const engine::Vec3 p = refs->GetObject().Position();
        const engine::Vec3 newPosition(p.x / kInitialRunSpread, p.y,
                                       p.z / kInitialRunSpread + kInitialRunAhead);
        StartRoutine(InitialRun(unit, newPosition, last));
    }
}

engine::Routine CharactersRunningLogic::InitialRun(engine::Weak<CharacterRefs> character,
                                                   engine::Vec3 newPosition, bool lastCharacter) {
    const engine::Vec3 o = GetObject().Position();
    // The step is subtracted below, so newPosition sets a shift rather than a place to stop: with
    // o.z 0 and newPosition.z 3, the unit ends 3 lower in z, the direction Move takes for a
    // positive speed. Height is left out.
    const engine::Vec3 step((newPosition.x - o.x) / kInitialRunFrames, 0.f,
                            (newPosition.z - o.z) / kInitialRunFrames);
    if (CharacterRefs* unit = character.Get())
        if (auto* animator = unit->animator.Get()) animator->SetBool("IsRunning", true);
    for (int counter = kInitialRunFrames; counter > 0; --counter) {
        // Looked up again after each wait, because the unit may have gone in between; the count
        // goes on regardless.
        if (CharacterRefs* unit = character.Get()) {
            engine::Object& body = unit->GetObject();
            body.SetPosition(body.Position() - step);
        }
        co_await engine::WaitFrames(1);
    }
    if (CharacterRefs* unit = character.Get()) {
        if (auto* animator = unit->animator.Get()) animator->SetBool("IsRunning", false);
        if (auto* body = unit->rigidBody.Get()) body->SetVelocity(engine::Vec3(0.f));
    }
    // Outside the unit check above, so the run is unlocked even when the last unit did not survive
    // the dash.
    if (lastCharacter) isRunningActivate = true;
    // A toggled run begun during the start goes on running once it is over,
    // rather than gliding with the flags down until the next tap.
    if (lastCharacter && held_ && ComfortFeature::Of(GetScene()).tapToRun && IsRunningState())
        RunningActivator(true);
}

// ---------------------------------------------------------- the pointer

void CharactersRunningLogic::StartCharacter(const engine::Vec3&) {
    // Noted in every state, since InitialRun reads it when the dash ends.
    held_ = true;
    if (IsRunningState()) RunningActivator(true);
}

void CharactersRunningLogic::StopCharacters(const engine::Vec3&) {
    held_ = false;
    if (IsRunningState()) RunningActivator(false);
}

void CharactersRunningLogic::StopMoving() {
    // Later drags are ignored until another dash finishes. There is no state check here, so units
    // stop even if the level has already left Running.
    isRunningActivate = false;
    RunningActivator(false);
}

void CharactersRunningLogic::RunningActivator(bool isActive) {
    CharactersFeature* characters = _charactersFeature.Get();
    if (!characters) return;
    for (const auto& unit : characters->characters) {
        CharacterRefs* refs = unit.Get();
        if (!refs) continue;
        engine::RigidBody* body = refs->rigidBody.Get();
        if (body) body->SetKinematic(false);
        if (auto* animator = refs->animator.Get()) animator->SetBool("IsRunning", isActive);
        if (body) body->SetVelocity(engine::Vec3(0.f));
    }
}

void CharactersRunningLogic::MoveCharacters(const engine::Vec3& inputPosition, const engine::Vec3& delta,
                                            bool isDragged) {
    if (!IsRunningState() || !isRunningActivate) return;
    // Without a drag the delta is zeroed but the call still goes through: the squad keeps
    // advancing, straight ahead.
    Move(inputPosition, isDragged ? delta : engine::Vec3(0.f), false);
}

void CharactersRunningLogic::Move(const engine::Vec3&, const engine::Vec3& _delta, bool) {
    CharactersFeature* characters = _charactersFeature.Get();
    const GameSettings* settings = Settings();
    if (!characters || !settings) return;
    engine::Object* target = characters->squadTarget.Get();
    engine::Object* parent = characters->squadParentTransform.Get();
    if (!target || !parent) return;
    const float dt = GetScene().GetTime().deltaTime;
    const engine::Vec3 t = target->Position();
    // Sideways travel follows the drag alone, while forward travel scales with frame time: speed 5
    // over 0.02 s takes 0.1 off z.
    const engine::Vec3 next(t.x + _delta.x * settings->charactersSlideSensitivity, t.y,
                            t.z - settings->charactersSpeed * dt);
    target->SetPosition(next);
    // The share of the gap closed by this call: smoothing 10 at 0.02 s gives 0.2, so a gap of 1
    // shrinks to 0.8. The cap at 1 keeps a long frame from overshooting the target.
    const float k = std::clamp(settings->characterMovingSmooth * dt, 0.f, 1.f);
    const engine::Vec3 p = parent->Position();
    parent->SetPosition(p + (next - p) * k);
}

// ------------------------------------------------------------ facing

void CharactersRunningLogic::OnUpdate() {
    if (IsRunningState()) RotateCharacters();
}

void CharactersRunningLogic::RotateCharacters() {
    CharactersFeature* characters = _charactersFeature.Get();
    engine::Object* parent = characters ? characters->squadParentTransform.Get() : nullptr;
    if (!parent) return;
    // Previous minus current, so this points against the movement: going from z 10 to z 9.9 gives
    // +0.1.
    const engine::Vec3 dir = prevSquadPos - parent->Position();
    const engine::Quat facing = engine::math::LookRotation(dir);
    const float k = std::clamp(GetScene().GetTime().smoothDeltaTime * kTurnRate, 0.f, 1.f);
    for (const auto& unit : characters->characters) {
        CharacterRefs* refs = unit.Get();
        if (!refs) continue;
        engine::Object& body = refs->GetObject();
        body.SetRotation(Nlerp(body.Rotation(), facing, k));
    }
    // Stored last: any earlier than the subtraction and dir would come out zero.
    prevSquadPos = parent->Position();
}

}  // namespace game
