#include "engine/physics/detail/JointFactory.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine::detail {

namespace {

// Orthonormal frame with first along primary and second as close to
// secondary as possible.
void Basis(const Vec3& primary, const Vec3& secondary, Vec3& first, Vec3& second, Vec3& third) {
    first = glm::length(primary) > 1e-6f ? glm::normalize(primary) : Vec3(1.f, 0.f, 0.f);
    Vec3 s = secondary - first * glm::dot(secondary, first);
    if (glm::length(s) < 1e-6f) {
        const Vec3 any = std::abs(first.x) < 0.9f ? Vec3(1.f, 0.f, 0.f) : Vec3(0.f, 1.f, 0.f);
        s = any - first * glm::dot(any, first);
    }
    second = glm::normalize(s);
    third = glm::cross(first, second);
}

btTransform Frame(const Vec3& x, const Vec3& y, const Vec3& z, const Vec3& origin) {
    const btMatrix3x3 m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return btTransform(m, ToBt(origin));
}

}  // namespace

std::unique_ptr<btTypedConstraint> JointFactory::Make(const CharacterJoint& joint, btRigidBody& a,
                                                      btRigidBody& b, const btTransform& restB,
                                                      const Vec3& anchorScale, const btTransform& massA,
                                                      const btTransform& massB) {
    // Frames are worked out in the objects' frames, then handed to Bullet in
    // the bodies' own.
    const btTransform fromObjectA = massA.inverse();
    const btTransform fromObjectB = massB.inverse() * restB.inverse();
    const Vec3 origin = joint.anchor * anchorScale;
    const float low = glm::radians(std::min(joint.lowTwistLimit, joint.highTwistLimit));
    const float high = glm::radians(std::max(joint.lowTwistLimit, joint.highTwistLimit));
    Vec3 x, y, z;
    if (joint.hinge) {
        // Bullet's hinge turns about the frames' z axis.
        Basis(joint.axis, joint.swingAxis, z, x, y);
        y = glm::cross(z, x);
        const btTransform frame = Frame(x, y, z, origin);
        auto hinge =
            std::make_unique<btHingeConstraint>(a, b, fromObjectA * frame, fromObjectB * frame, false);
        hinge->setLimit(low, high);
        return hinge;
    }
    // Cone twist: twist about the frames' x axis, swing span 1 about z and
    // span 2 about y. Bullet's twist range is symmetric, so A's frame is
    // turned to the middle of [low, high].
    Basis(joint.axis, joint.swingAxis, x, y, z);
    const btTransform base = Frame(x, y, z, origin);
    const float middle = (low + high) * 0.5f;
    const float span = std::max((high - low) * 0.5f, 1e-3f);
    btTransform inA = base;
    inA.setBasis(base.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), middle)));
    auto cone = std::make_unique<btConeTwistConstraint>(a, b, fromObjectA * inA, fromObjectB * base);
    cone->setLimit(glm::radians(std::max(joint.swing2Limit, 0.1f)),
                   glm::radians(std::max(joint.swing1Limit, 0.1f)), span);
    return cone;
}

}  // namespace engine::detail
