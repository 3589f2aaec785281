#pragma once
// The rig's controller, on the rendering camera's object: every frame, after
// the per-frame updates and routines have moved the targets (late update),
// it steps the live virtual cameras of its list, picks the shown one and
// writes its pose into its own object (and its lens into the Camera there).
//
// The shown camera is the LAST entry of `cameras` whose VirtualCamera is
// enabled (its object active in the hierarchy). Switching on a later entry
// while earlier ones stay on therefore shows the later one; the game relies
// on this and never ranks cameras otherwise. Destroyed entries are skipped.
//
// Changing the shown camera blends from the pose last written (so a change
// in mid-blend starts from where the view is) to the new camera's live pose
// over blendTime seconds of game time, eased in and out. The very first shot
// cuts, as does a change after Cut(). With no live camera the view holds
// its last pose.
#include <vector>

#include "engine/camera/CameraPose.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {

class CameraBrain : public Component {
public:
    // In list order; later entries win.
    std::vector<Weak<VirtualCamera>> cameras;
    // Seconds of a blend between shots; 0 or less cuts.
    float blendTime = 0.8f;

    // The next rig step lands on the shown camera at once, ending a blend.
    void Cut() { cutNext_ = true; }
    // The camera shown by the last rig step; null before it or when none is live.
    VirtualCamera* ShownCamera() const { return shown_.Get(); }
    bool IsBlending() const { return blending_; }
    // Eased share of the running blend, 0 to 1; 1 when not blending.
    float BlendWeight() const;

    // One rig step of dt seconds. OnLateUpdate runs it with the frame time.
    void StepRig(float dt);
    void OnLateUpdate() override;

private:
    VirtualCamera* PickShown() const;
    CameraPose CurrentView() const;
    void Apply(const CameraPose& pose);

    Weak<VirtualCamera> shown_;
    bool hasShot_ = false;  // a pose has been written at least once
    bool cutNext_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0.f;
    CameraPose blendFrom_;
};

}  // namespace engine
