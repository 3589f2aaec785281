#pragma once
// Turns the primary pointer into the board's two families of events, once per
// frame, in this order:
//   1. the generic step: InputFeature.OnButtonDown / OnButtonUp / OnDrag
//      (running, the cell highlight, props);
//   2. the board step: MergeFeature.OnButtonDown / OnDrag / OnButtonUp for the
//      unit picked under the pointer (drag and drop);
//   3. the developer key H, which stores 4 under "CompleteLevels".
// So within one frame every generic subscriber runs before any board
// subscriber: the drop reads MergeFeature.currentCell in the release frame,
// and BackLightLogic clears it only 0.04 s after the generic release.
// In the release frame the board step first raises MergeFeature.OnDrag with
// the release point (the unit goes where the finger left the screen), then
// OnButtonUp; the generic family raises no drag in that frame.
//
// Both families run in every level state; which subscribers are enabled
// decides what a press does. It must not sit under the board holder, which
// is switched off for the run while running still needs the generic events.
//
// A press and its release within one frame are handled as the press only, in
// that frame; the release is then handled in the next frame (as that frame's
// release, or just before a new press). A new press while a gesture is still
// open (its release fell between two frames' presses) first closes that
// gesture: generic release, then board release. Without this a tap shorter
// than a frame would leave a unit held with no finger on the screen.
//
// A gesture that begins on a widget (a button, the play button included)
// belongs to the interface: it raises no pointer event of either family from
// its press through its release, so the tap that starts the run does not
// stop the squad with its release.
//
// With the tap-to-run comfort option on, the generic family sees the hold
// through TapToRun: a tap starts the run and another one stops it.
//
// The generic family follows one hold of the pointer and the keyboard (see
// PointerHold): Up or W held runs like a held finger, Left/Right or A/D
// steer like a finger sliding sideways on the screen. The keys count only
// while the level state is Running (in the lobby they would hold a carried
// unit's highlight past its drop). The board family follows the pointer
// alone.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/physics/Ray.h"
#include "game/board/PointerHold.h"
#include "game/board/TapToRun.h"

namespace engine {
class Camera;
class Collider;
class Input;
}  // namespace engine

namespace game {

class InputFeature;
class LevelsFeature;
class MergeFeature;

class InputLogic : public engine::Component {
public:
    // Depth-correction constants: the depth drops by 1.4 world units at a world
    // z of 0 (the single-precision value nearest to 1.39965 exactly there) and
    // changes by 0.25 * 1.4 per world unit of z within the bounds.
    static constexpr float kDepthAtZeroZ = 1.39965f;
    static constexpr float kDepthBase = 1.4f;
    static constexpr float kDepthSlope = -0.25f;
    // Reach of both pointer ray casts, world units.
    static constexpr float kRayLength = 100.f;

    engine::Weak<InputFeature> _inputFeature;
    engine::Weak<MergeFeature> _mergeFeature;
    // The scene's main camera when created; taken again at use when it is
    // missing (a camera rig built after this component).
    engine::Weak<engine::Camera> movementCamera;
    bool dragIsActive = false;  // the pointer is held (generic family)
    bool isDragged = false;     // cleared on every release; nothing sets it
    // Screen x, y of the previous pointer sample; z is overwritten before use.
    engine::Vec3 prevInputPosition{0.f};
    engine::Vec3 tapPosition{0.f};  // screen x, y of the last press and zPos; not read
    float slideTimer = 0.f;         // copied into timer on every release
    // Depth, world units in front of the camera, at which screen points are
    // turned into world points.
    float zPos = 10.f;
    float xPos = 0.f;  // not read
    // The drag plane: the pointer ray is cast against it alone while a unit is held.
    engine::Weak<engine::Collider> movePlane;
    // While below 0 every drag frame raises OnResetSlide; changes only on release.
    float timer = 0.1f;
    float startHeight = 0.f;                  // world y of the last picked unit; not read
    engine::Vec3 startPos{0.f};               // world position of the held unit when picked
    engine::Weak<engine::Object> currentObj;  // the held unit (board family)
    engine::Vec3 screenPoint{0.f};            // not read
    engine::Vec3 offset{0.f};                 // not read
    bool dragIsActive_2 = false;              // a unit is held (board family)

    // Depth at which the pointer's world point is taken again: p.z limited to
    // MergeFeature.fieldSettings.verticalBounds, a, gives zPos - 1.39965 when
    // a is 0 and zPos - (a * -0.25 * 1.4 + 1.4) otherwise.
    float GetZPositionCorrection(const engine::Vec3& worldPoint) const;

    void OnCreated() override;
    void OnUpdate() override;

private:
    engine::Camera* Camera();
    engine::Vec3 WorldPoint(const engine::Camera& camera, const engine::Vec2& screen, float depth) const;
    // The camera's ray through a screen point, starting on its near plane.
    engine::Ray PointerRay(const engine::Camera& camera, const engine::Vec2& screen) const;

    void GenericStep(const engine::Camera& camera, const engine::Vec2& pointer, bool down, bool up);
    void GenericRelease(const engine::Camera& camera, const engine::Vec2& pointer);
    void GenericDrag(const engine::Camera& camera, const engine::Vec2& pointer);
    void BoardStep(const engine::Camera& camera, const engine::Vec2& pointer, bool down, bool up);
    void BoardPick(const engine::Camera& camera, const engine::Vec2& pointer);
    void BoardRelease();
    void BoardDrag(const engine::Camera& camera, const engine::Vec2& pointer);
    void DeveloperKey(const engine::Input& input);

    // The frame's pointer for the game: for a gesture on a widget only a
    // release, which closes a carry still open.
    struct PointerFrame {
        bool down = false, held = false, up = false;
        engine::Vec2 position{0.f};
    };
    PointerFrame GamePointer(const engine::Input& input);
    PointerHold::Sample NextHold(const engine::Camera& camera, const engine::Input& input,
                                 const PointerFrame& pointer);

    // A press whose release fell in the same frame: the release is handled
    // in the next frame.
    bool releaseOwed_ = false;
    PointerHold hold_;
    engine::Weak<LevelsFeature> levels_;  // the run keys count while Running

    // Tap-to-run (a comfort option): the hold as the generic family sees it.
    TapToRun::Sample NextTap(const engine::Camera& camera, const PointerHold::Sample& hold);
    TapToRun tap_;
    bool steering_ = false;  // a steer key held in this frame
};

}  // namespace game
