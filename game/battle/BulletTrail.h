#pragma once
#include "engine/core/Component.h"

namespace game {

// On the root of the shot-trail template: the number of frames a trail flies.
class BulletTrail : public engine::Component {
public:
    int frameCount = 0;
};

}  // namespace game
