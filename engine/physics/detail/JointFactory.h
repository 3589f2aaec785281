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
    // b's object pose in a's object frame at rest; anchorScale scales the
    // anchor (given in a's object frame). massA / massB are the bodies'
    // Bullet frames (centre of mass) in their objects' frames, in which
    // Bullet holds the joint's frames.
    static std::unique_ptr<btTypedConstraint> Make(const CharacterJoint& joint, btRigidBody& a,
                                                   btRigidBody& b, const btTransform& restB,
                                                   const Vec3& anchorScale, const btTransform& massA,
                                                   const btTransform& massB);
};

}  // namespace engine::detail
