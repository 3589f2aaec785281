#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class Scene;
}

namespace game {

class LookAtTransformMover;

// The class-level access point of the drag marker, on the marker's object:
// instance(world) is the last one created in that world (absent once that
// one is destroyed); mover is the LookAtTransformMover on the same object,
// taken when created. Nothing in the game reads them; templates and tools
// may.
class LookAtPosition : public engine::Component {
public:
    static LookAtPosition* instance(engine::Scene& world);

    engine::Weak<LookAtTransformMover> mover;

    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace game
