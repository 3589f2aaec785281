#pragma once
// The sun's run pose and how it turns there, set by the scene.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace game {

class DirectionLightFeature : public engine::Component {
public:
    // The object carrying the directional light; its rotation is turned.
    engine::Weak<engine::Object> directionLightTransform;
    // Degrees: the run pose's absolute angle about x.
    float xEuler = 0.f;
    // Degrees: how far the light turns about y, from where it stands when the turn starts.
    float yEuler = 0.f;
    // Frames the turn takes, one step per frame; 0 or less: no turn. A
    // fractional count takes the next whole number of steps.
    float rotateStepsCount = 0.f;
};

}  // namespace game
