#pragma once
// The world labels a frame shows, as the renderer draws them: every enabled
// TextLook with a text, at its object's position raised by its DrawLift,
// projected by the camera, with its cap height in pixels there. Labels
// behind the camera's near plane are left out.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Scene;
class TextLook;

struct ShownLabel {
    const TextLook* look = nullptr;
    Vec3 screen{0.f};       // pixels, z the depth in front of the camera
    float capPixels = 0.f;  // the cap height on screen
};

std::vector<ShownLabel> CollectWorldLabels(Scene& scene, const Camera& camera);

}  // namespace engine
