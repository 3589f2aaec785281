#pragma once
// A lift of what an object's subtree looks like, for the eye only: every
// MeshLook below (and on) the object is drawn moved by offset (world space),
// while its shadow is cast from where it really stands, and the world texts
// below it float up with it. Transforms, colliders and everything the game
// logic reads stay where they are. Lifts of nested objects add up.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class DrawLift : public Component {
public:
    Vec3 offset{0.f};

    // The sum of the enabled lifts on o and its ancestors.
    static Vec3 Above(const Object& o) {
        Vec3 sum(0.f);
        for (const Object* p = &o; p; p = p->Parent())
            if (const auto* lift = p->GetComponent<DrawLift>(); lift && lift->IsEnabled())
                sum += lift->offset;
        return sum;
    }
};

}  // namespace engine
