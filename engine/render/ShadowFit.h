#pragma once
// Where the sun's shadow map looks: an orthographic box along the light that
// holds the near part of the camera's view.
//
// The box is fitted to the bounding sphere of the view from the near plane
// to shadowDistance, so its size depends only on the camera's lens, never on
// where it looks; and its centre moves in whole shadow-map texels, so that
// shadow edges stay put while the camera moves instead of crawling.
#include "engine/core/Math.h"

namespace engine {

class Camera;

struct ShadowFit {
    Mat4 viewProj{1.f};      // world -> light clip space (depth -1..1)
    float texelWorld = 0.f;  // the side of one shadow-map texel in world units

    // lightDirection: the way the light travels (unit). casterReach: how far
    // toward the light, beyond the sphere, casters are still caught.
    static ShadowFit Fit(const Vec3& cameraPosition, const Quat& cameraRotation, float fovYDegrees,
                         float widthOverHeight, float nearPlane, float shadowDistance,
                         const Vec3& lightDirection, float casterReach, int mapSize);
};

}  // namespace engine
