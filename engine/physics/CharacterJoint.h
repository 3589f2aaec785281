#pragma once
// A ragdoll joint between the RigidBody on this object and a connected
// RigidBody: a cone with twist limits, or a hinge. The joint's frame is at
// anchor (this object's local space), its twist axis along axis and its
// first swing axis along swingAxis (both local to this object). The relative
// pose the bodies have when the joint is first made is the rest pose.
//
// Limits are in degrees. Cone: twist about axis within
// [lowTwistLimit, highTwistLimit], swing about swingAxis up to swing1Limit and
// about the third axis up to swing2Limit. Hinge: rotation about axis only,
// within [lowTwistLimit, highTwistLimit].
//
// The joint is in the world while it is enabled and both bodies are; linked
// bodies do not collide with each other unless enableCollision is set.
// Settings are read when the joint is made: change them before enabling (or
// disable and enable again).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace detail {
class BulletWorld;
}

class CharacterJoint : public Component {
public:
    CharacterJoint() = default;
    ~CharacterJoint() override;

    Weak<RigidBody> connectedBody;
    Vec3 anchor{0.f};
    Vec3 axis{1.f, 0.f, 0.f};
    Vec3 swingAxis{0.f, 1.f, 0.f};
    float lowTwistLimit = -20.f;
    float highTwistLimit = 70.f;
    float swing1Limit = 40.f;
    float swing2Limit = 40.f;
    bool hinge = false;
    bool enableCollision = false;

    // True while the joint is in the world.
    bool IsConnected() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class detail::BulletWorld;
    friend class PhysicsWorld;
    void Join(PhysicsWorld& world);
    Weak<PhysicsWorld> world_;
    // Pose of the connected body's object in this body's object frame when
    // the joint was first made; kept so that making it again keeps the rest pose.
    bool restKnown_ = false;
    Vec3 restPosition_{0.f};
    Quat restRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace engine
