#pragma once
// The look of the world around the models: sky, fog and shadow quality.
// Starting values from the art direction; tune them on real screenshots.
#include "engine/core/Math.h"
#include "engine/render/ColourSpace.h"

namespace engine {

// How the sun's shadows are drawn:
//  - Ground: onto the ground cover only (road, grass, the board), each
//    caster's outline seen from the sun laid on the ground under it, in the
//    lit pass itself (GroundShadows.h). Nothing else receives a shadow. No
//    second pass, so it costs a software rasteriser a fraction of the map.
//  - Map: through a shadow map fitted to the view; every surface receives.
enum class ShadowMethod { Ground, Map };

struct RenderSettings {
    Vec3 skyTop = colour::Hex(0x6EC6FF);      // sRGB, straight up
    Vec3 skyHorizon = colour::Hex(0xDFF4FF);  // sRGB, at and below the horizon; also the fog colour
    // Fog toward the horizon colour, by distance from the camera in world
    // units: none before fogStart, full at fogEnd.
    float fogStart = 35.f;
    float fogEnd = 150.f;
    ShadowMethod shadowMethod = ShadowMethod::Ground;
    // Shadows fall on the camera's view from its near plane out to
    // shadowDistance world units (the depth along the view). With the map,
    // casters up to shadowCasterReach units toward the sun from that region
    // still cast into it.
    float shadowDistance = 32.f;
    float shadowCasterReach = 60.f;
    // Shadow map texels per side, read at initialisation. The fitted region of a
    // portrait phone view needs no more than 1024 for crisp unit shadows.
    int shadowMapSize = 1024;
    // With the map: a frame whose casters barely moved shows the shadow map as it was last
    // drawn (ShadowHold.h): for up to shadowHoldFrames frames while no point
    // of a caster moved by more than shadowHoldTexels across the map. 0
    // frames: the map is drawn every frame anything in it changed.
    int shadowHoldFrames = 30;
    float shadowHoldTexels = 0.5f;
};

}  // namespace engine
