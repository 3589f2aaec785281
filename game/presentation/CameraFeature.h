#pragma once
// The camera's scene references: the four virtual cameras, the squad centre
// they follow, the board centre, their default poses and the play button.
// All set by the scene; CameraMoveLogic does the work.
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace game {

class CameraFeature : public engine::Component {
public:
    // By index: 0 merge board, 1 run, 2 fight, 3 final dance. Later entries
    // win when several are on (the brain lists them in this order).
    std::vector<engine::Weak<engine::VirtualCamera>> virtualCameras;
    // Moved to the middle of the squad while it runs and fights; follow
    // target of cameras 1 to 3, look-at target of camera 0 in the fly-over.
    engine::Weak<engine::Object> squadCenterTransform;
    // Look-at target of camera 0 whenever the board is shown again.
    engine::Weak<engine::Object> mergeCenterTransform;
    // One pose holder per virtual camera, same index.
    std::vector<engine::Weak<engine::Object>> defaultMergeCamTransform;
    // The play button: shown with camera 0, hidden with any other.
    engine::Weak<engine::Object> startButton;
    // The rig's controller on the rendering camera; CameraMoveLogic shortens
    // its blends for reduced camera motion.
    engine::Weak<engine::CameraBrain> cameraBrain;
};

}  // namespace game
