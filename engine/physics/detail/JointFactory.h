#pragma once
// Bullet constraints for CharacterJoint settings.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/core/Math.h"

namespace engine {
class CharacterJoint;
}

namespace engine::detail {

class JointFactory {
public:
    // The joint between a (its own body) and b (the connected one). restB is
    // b's pose in a's frame at rest; anchorScale scales the anchor.
    static std::unique_ptr<btTypedConstraint> Make(const CharacterJoint& joint, btRigidBody& a, btRigidBody& b,
                                                   const btTransform& restB, const Vec3& anchorScale);
};

}  // namespace engine::detail
