#pragma once
// The sun: a directional light shining along its object's +z axis, the one
// light the renderer shades and casts shadows with. Turning its object turns
// the light and the shadows.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class DirectionalLight : public Component {
public:
    Vec3 colour{1.f, 0.97f, 0.92f};  // sRGB 0..1
    float intensity = 1.f;
    // Light reaching surfaces that face away from the sun (sky fill).
    Vec3 ambient{0.55f, 0.6f, 0.7f};
    bool shadows = true;
    float shadowStrength = 0.6f;  // 0 no darkening, 1 black shadows
};

}  // namespace engine
