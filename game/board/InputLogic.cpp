#include "game/board/InputLogic.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UIPointer.h"
#include "game/board/BoundsLimit.h"
#include "game/board/InputFeature.h"
#include "game/board/MergeFeature.h"
#include "game/comfort/ComfortFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/squad/CharacterRefs.h"

namespace game {

namespace {
// The stored level index the developer key H writes (the fifth template).
constexpr int kDeveloperLevelIndex = 4;
// Screen samples closer than this (squared pixels) count as the same point.
constexpr float kSameSampleSq = 1e-10f;
// Least change of |screen x|, in pixels, that counts as a sideways move.
constexpr float kSidewaysThreshold = 0.005f;
}  // namespace

void InputLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    _inputFeature = scene.FindObjectOfType<InputFeature>();
    _mergeFeature = scene.FindObjectOfType<MergeFeature>();
    levels_ = scene.FindObjectOfType<LevelsFeature>();
    movementCamera = engine::Camera::Main(scene);
}

engine::Camera* InputLogic::Camera() {
    if (!movementCamera) movementCamera = engine::Camera::Main(GetScene());
    return movementCamera.Get();
}

float InputLogic::GetZPositionCorrection(const engine::Vec3& worldPoint) const {
    const MergeFeature* merge = _mergeFeature.Get();
    const float a = merge ? LimitToBounds(worldPoint.z, merge->fieldSettings.verticalBounds) : worldPoint.z;
    if (a == 0.f) return zPos - kDepthAtZeroZ;
    return zPos - (a * kDepthSlope * kDepthBase + kDepthBase);
}

engine::Vec3 InputLogic::WorldPoint(const engine::Camera& camera, const engine::Vec2& screen,
                                    float depth) const {
    return camera.ScreenToWorldPoint(engine::Vec3(screen.x, screen.y, depth));
}

engine::Ray InputLogic::PointerRay(const engine::Camera& camera, const engine::Vec2& screen) const {
    engine::Ray ray = camera.ScreenPointToRay(screen);
    ray.origin = WorldPoint(camera, screen, camera.nearClipPlane);
    return ray;
}

void InputLogic::OnUpdate() {
    engine::Input* input = GetScene().GetSystem<engine::Input>();
    if (!input) return;
    if (engine::Camera* camera = Camera()) {
        const PointerFrame p = GamePointer(*input);
        const TapToRun::Sample hold = NextTap(*camera, NextHold(*camera, *input, p));
        if (hold.regrip) prevInputPosition = engine::Vec3(hold.position.x, hold.position.y, zPos);
        const engine::Vec2 pointer = p.position;
        const bool down = p.down;
        bool up = p.up;
        if (releaseOwed_ && !down) up = true;
        releaseOwed_ = false;
        // A gesture still open here lost its release between two presses.
        if (hold.down && dragIsActive) GenericRelease(*camera, hold.position);
        if (down && currentObj) BoardRelease();
        GenericStep(*camera, hold.position, hold.down, hold.up);
        BoardStep(*camera, pointer, down, up);
        // Down and not held at the end of the frame: the press was released
        // within this frame.
        releaseOwed_ = down && !p.held;
    }
    DeveloperKey(*input);
}

InputLogic::PointerFrame InputLogic::GamePointer(const engine::Input& input) {
    PointerFrame p;
    p.position = input.MousePosition();
    p.up = input.GetMouseButtonUp();
    // A release stays: it may close a gesture of the world whose finger
    // went straight on to a button between two frames.
    const auto* ui = GetScene().GetSystem<engine::UIPointer>();
    if (ui && ui->PointerOnUI()) return p;
    p.down = input.GetMouseButtonDown();
    p.held = input.GetMouseButton();
    return p;
}

PointerHold::Sample InputLogic::NextHold(const engine::Camera& camera, const engine::Input& input,
                                         const PointerFrame& pointer) {
    const LevelsFeature* levels = levels_.Get();
    const bool keys = levels && levels->state == EnumLevelState::Running;
    auto key = [&](const char* name) { return keys && (input.GetKey(name) || input.GetKeyDown(name)); };
    PointerHold::Frame f;
    f.pointerDown = pointer.down;
    f.pointerHeld = pointer.held;
    f.pointer = pointer.position;
    f.runKey = keys && InputFeature::RunKeysHeld(input);
    f.steer = (key("right") || key("d") ? 1 : 0) - (key("left") || key("a") ? 1 : 0);
    // A toggled run steers from the keys alone.
    steering_ = f.steer != 0;
    if (tap_.Open() && ComfortFeature::Of(GetScene()).tapToRun && f.steer != 0) f.runKey = true;
    f.screen =
        engine::Vec2(static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight()));
    f.deltaTime = GetScene().GetTime().deltaTime;
    return hold_.Next(f);
}

TapToRun::Sample InputLogic::NextTap(const engine::Camera& camera, const PointerHold::Sample& hold) {
    const LevelsFeature* levels = levels_.Get();
    const bool running = levels && levels->state == EnumLevelState::Running;
    return tap_.Next(hold, hold_.Active(), steering_, ComfortFeature::Of(GetScene()).tapToRun, running,
                     static_cast<float>(camera.PixelWidth()));
}

// ---------------------------------------------------------------- generic

void InputLogic::GenericStep(const engine::Camera& camera, const engine::Vec2& pointer, bool down, bool up) {
    if (down) {
        tapPosition = engine::Vec3(pointer.x, pointer.y, zPos);
        const float c = GetZPositionCorrection(WorldPoint(camera, pointer, zPos));
        if (auto* feature = _inputFeature.Get()) feature->OnButtonDown.Raise(WorldPoint(camera, pointer, c));
        prevInputPosition = engine::Vec3(pointer.x, pointer.y, c);
        dragIsActive = true;
    } else if (up) {
        GenericRelease(camera, pointer);
        return;
    }
    if (dragIsActive) GenericDrag(camera, pointer);
}

void InputLogic::GenericRelease(const engine::Camera& camera, const engine::Vec2& pointer) {
    if (auto* feature = _inputFeature.Get()) feature->OnButtonUp.Raise(WorldPoint(camera, pointer, zPos));
    dragIsActive = false;
    isDragged = false;
    timer = slideTimer;
}

void InputLogic::GenericDrag(const engine::Camera& camera, const engine::Vec2& pointer) {
    prevInputPosition.z = zPos;
    const engine::Vec3 current = WorldPoint(camera, pointer, zPos);
    const engine::Vec3 previous = WorldPoint(camera, {prevInputPosition.x, prevInputPosition.y}, zPos);
    const float dx = pointer.x - prevInputPosition.x;
    const float dy = pointer.y - prevInputPosition.y;
    bool moved = false;
    if (dx * dx + dy * dy >= kSameSampleSq)
        moved = std::fabs(std::fabs(pointer.x) - std::fabs(prevInputPosition.x)) > kSidewaysThreshold;
    InputFeature* feature = _inputFeature.Get();
    if (timer < 0.f && feature) feature->OnResetSlide.Raise();
    const float c = GetZPositionCorrection(current);
    if (feature) feature->OnDrag.Raise(WorldPoint(camera, pointer, c), current - previous, moved);
    prevInputPosition = engine::Vec3(pointer.x, pointer.y, c);
}

// ------------------------------------------------------------------ board

void InputLogic::BoardStep(const engine::Camera& camera, const engine::Vec2& pointer, bool down, bool up) {
    if (down) {
        BoardPick(camera, pointer);
    } else if (up) {
        if (!currentObj) return;
        // The release frame's pointer counts: the unit is carried to where
        // the finger left the screen before it is dropped, so a quick swipe
        // lands where it ends rather than a frame or two short of it.
        BoardDrag(camera, pointer);
        BoardRelease();
    }
    if (dragIsActive_2 && currentObj) BoardDrag(camera, pointer);
}

void InputLogic::BoardPick(const engine::Camera& camera, const engine::Vec2& pointer) {
    auto* physics = GetScene().GetSystem<engine::PhysicsWorld>();
    if (!physics) return;
    engine::RaycastHit hit;
    if (!physics->Raycast(PointerRay(camera, pointer), hit, kRayLength,
                          engine::PhysicsLayers::MaskOf(engine::PhysicsLayers::kCop)))
        return;
    // A volume that belongs to a body stands for the body's object.
    engine::Object* picked = hit.rigidbody ? &hit.rigidbody->GetObject() : hit.object.Get();
    if (!picked || !picked->GetComponent<CharacterRefs>()) return;
    currentObj = picked;
    dragIsActive_2 = true;
    startPos = picked->Position();
    startHeight = startPos.y;
    if (auto* merge = _mergeFeature.Get()) merge->OnButtonDown.Raise(startPos, picked);
}

void InputLogic::BoardRelease() {
    engine::Object* held = currentObj.Get();
    if (auto* merge = _mergeFeature.Get(); merge && held) merge->OnButtonUp.Raise(startPos, held);
    dragIsActive_2 = false;
    currentObj.Reset();
}

void InputLogic::BoardDrag(const engine::Camera& camera, const engine::Vec2& pointer) {
    engine::Collider* plane = movePlane.Get();
    engine::RaycastHit hit;
    // A pointer off the drag plane gives no drag point: the unit stays where
    // it is instead of jumping to a made-up point.
    if (!plane || !plane->Raycast(PointerRay(camera, pointer), hit, kRayLength)) return;
    if (auto* merge = _mergeFeature.Get()) merge->OnDrag.Raise(hit.point, currentObj.Get());
}

// -------------------------------------------------------------- developer

void InputLogic::DeveloperKey(const engine::Input& input) {
    if (input.GetKeyDown("h")) keys::CompleteLevels.Write(GetScene().Store(), kDeveloperLevelIndex);
}

}  // namespace game
