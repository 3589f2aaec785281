#pragma once
// Removes its object a fixed time after the object was built, whoever built
// it. Effect templates carry it so that a burst never outlives its moment
// even when it was spawned by something that forgets to clean up.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace game {

class TimedSelfDestroy : public engine::Component {
public:
    float lifetime = 2.f;  // seconds

    void OnCreated() override { GetScene().Destroy(GetObject(), lifetime); }
};

}  // namespace game
