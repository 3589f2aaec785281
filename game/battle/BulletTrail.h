#pragma once
// On the root of the shot-trail template: the number of frames a trail
// flies. The flight's first step is taken in the frame the trail is made;
// each later frame takes one more; the trail is destroyed in the frame after
// the last step (frameCount 0: in the frame it was made, without moving).
//
// For the look, the trail's parts are turned along the flight and stretched
// over one step, so a tracer reads as a streak in any direction; the trail's
// root itself keeps no rotation.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace game {

class BulletTrail : public engine::Component {
public:
    int frameCount = 0;

    void InitBulletTrail(const engine::Vec3& startPos, const engine::Vec3& endPos);
    engine::Routine TrailMoveCoroutine(engine::Vec3 startPos, engine::Vec3 endPos);

private:
    void AlignParts(const engine::Vec3& step);
};

}  // namespace game
