/*
 * Gathers the text labels to draw, projecting each one's raised position and turning its world
 * height into pixels at that depth.
 */
#include "engine/render/WorldLabels.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawLift.h"
#include "engine/render/TextLook.h"

namespace engine {

std::vector<ShownLabel> CollectWorldLabels(Scene& scene, const Camera& camera) {
    // Pixels per world unit at depth 1.
    const float focal =
        static_cast<float>(camera.PixelHeight()) / (2.f * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    std::vector<ShownLabel> out;
    for (const TextLook* look : scene.FindObjectsOfType<TextLook>()) {
        if (!look->IsEnabled() || look->text.empty() || look->height <= 0.f) continue;
        const Object& o = look->GetObject();
        const Vec3 s = camera.WorldToScreenPoint(o.Position() + DrawLift::Above(o));
        if (s.z <= camera.nearClipPlane) continue;
        // A 90 degree field of view over 1080 pixels gives a focal of 540, so a height of 0.5 at
        // depth 10 is 27 pixels.
        out.push_back({look, s, look->height * focal / s.z});
    }
    return out;
}

}  // namespace engine
