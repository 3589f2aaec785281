#pragma once
// Which pairs of layers take part in contacts (collisions and trigger
// entries). Symmetric; every pair collides until told otherwise. Ray casts
// and overlap queries do not use it (they take a mask).
#include <array>

#include "engine/physics/PhysicsLayers.h"

namespace engine {

class CollisionMatrix {
public:
    CollisionMatrix() { rows_.fill(PhysicsLayers::kEverything); }

    // Out-of-range layers never collide and cannot be changed.
    bool Collide(int a, int b) const;
    void Set(int a, int b, bool collide);
    void SetAll(bool collide);
    // Mask of the layers that collide with layer.
    LayerMask CollidesWith(int layer) const;

    bool operator==(const CollisionMatrix&) const = default;

private:
    std::array<LayerMask, PhysicsLayers::kCount> rows_;
};

}  // namespace engine
