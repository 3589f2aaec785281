#pragma once
// A humanoid bone tree shared by the unit and enemy bodies. Modelled facing
// +z with the feet at y 0; each character template turns and scales it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/PartDesc.h"
#include "engine/anim/PoseRole.h"

namespace content {

struct JointDesc {
    engine::Vec3 axis{1.f, 0.f, 0.f};
    engine::Vec3 swingAxis{0.f, 1.f, 0.f};
    float lowTwistLimit = -20.f;
    float highTwistLimit = 70.f;
    float swing1Limit = 40.f;
    float swing2Limit = 40.f;
    bool hinge = false;
};

// One bone: a part (placement, look, child looks) with a collider, and the
// bone it hangs from. Every bone gets a body of mass; every bone but the
// first (the ragdoll's root) gets a joint to its parent bone. A bone with a
// role is posed by the body's procedural animation; one without keeps its
// placement (at most one bone per role).
struct BoneDesc {
    PartDesc part;
    std::string parent;  // empty for the root bone
    float mass = 1.f;
    JointDesc joint;
    std::optional<engine::PoseRole> role;
};

struct AttachDesc {
    std::string bone;
    engine::Vec3 position{0.f};
    engine::Vec3 euler{0.f};
};

struct SkeletonDesc {
    std::string name;
    int boneLayer = 0;
    std::vector<BoneDesc> bones;  // parents before children
    AttachDesc leftHand;
    AttachDesc rightHAnd;
    float height = 1.8f;  // of the movement capsule, unscaled
    float radius = 0.35f;
    // Of every bone's body: how fast a fallen ragdoll's limbs stop turning.
    std::optional<float> boneAngularDrag;
};

// Extra looks hung on a bone (a cap, chevrons, a mask...).
struct MarkDesc {
    std::string bone;
    std::vector<PartDesc> parts;
};

using SkeletonTable = std::map<std::string, SkeletonDesc>;
using MarkTable = std::map<std::string, MarkDesc>;

}  // namespace content
