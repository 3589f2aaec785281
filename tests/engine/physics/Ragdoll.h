#pragma once
// A small humanoid ragdoll for the physics tests: pelvis (the root bone),
// torso and legs below the pelvis, head and arms below the torso. Every bone
// is an object of its own with a collider and a RigidBody; every bone except
// the pelvis has a CharacterJoint to its parent bone's body. Standing, its
// feet are at the origin of the object it is built under.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace physics_test {

class Ragdoll {
public:
    struct Bone {
        std::string name;
        engine::Weak<engine::Object> object;
        engine::Weak<engine::Collider> collider;
        engine::Weak<engine::RigidBody> body;
        engine::Weak<engine::CharacterJoint> joint;  // absent for the pelvis
        engine::Weak<engine::Object> parent;         // parent bone, absent for the pelvis
        // The joint's anchor in the parent bone's frame, as built.
        engine::Vec3 anchorOnParent{0.f};
        // The bone's pose in the frame of the object the ragdoll was built under.
        engine::Vec3 builtPosition{0.f};
        engine::Quat builtRotation{1.f, 0.f, 0.f, 0.f};
    };

    // Where each bone's object sits: at the middle of its collider, or at its
    // joint to the parent bone (the collider offset from it by its centre,
    // the way modelled skeletons are rigged). The bodies are the same either way.
    enum class Origins { AtColliders, AtJoints };

    // Builds the bones under holder (or at the scene root, feet at the world
    // origin, when holder is null), every body kinematic or dynamic.
    Ragdoll(engine::Scene& scene, engine::Object* holder, bool kinematic,
            Origins origins = Origins::AtColliders);

    std::vector<Bone>& Bones() { return bones_; }
    Bone& Get(const std::string& name);
    engine::Object& Pelvis() { return *bones_.front().object; }

    void SetKinematic(bool kinematic);
    // World distance between the joint's anchor on its own bone and the same
    // anchor carried by the parent bone: zero while the joint holds.
    static float JointGap(const Bone& bone);
    // Lowest world height of the bone's collider.
    static float Bottom(const Bone& bone);

private:
    std::vector<Bone> bones_;  // parents before children
};

}  // namespace physics_test
