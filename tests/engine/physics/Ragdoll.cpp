#include "Ragdoll.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using engine::Object;
using engine::Vec3;

namespace {

struct BoneLayout {
    const char* name;
    int parent;          // index into the table, -1 for the root
    Vec3 localPosition;  // relative to the parent bone (the holder for the root)
    float mass;
    Vec3 anchor;  // joint anchor in the bone's own frame (its top or bottom end)
    float swing;  // both swing limits, degrees
    std::function<void(Object&, const Vec3& center)> shape;  // adds the collider at center
};

// The bones, parents first. From the feet up: legs 0.85 m long, the pelvis
// centred at 1 m, the torso above it with the arms hanging from its
// shoulders, the head on top. Neighbours leave small gaps so that no two
// colliders overlap as built.
const std::vector<BoneLayout>& Skeleton() {
    auto box = [](Vec3 size) {
        return [size](Object& o, const Vec3& center) {
            o.AddComponent<engine::BoxCollider>(size).SetCenter(center);
        };
    };
    auto capsule = [](float radius, float height) {
        return [=](Object& o, const Vec3& center) {
            o.AddComponent<engine::CapsuleCollider>(radius, height).SetCenter(center);
        };
    };
    static const std::vector<BoneLayout> bones = {
        {"Pelvis", -1, Vec3(0.f, 1.f, 0.f), 8.f, Vec3(0.f), 0.f, box(Vec3(0.3f, 0.2f, 0.2f))},
        {"Torso", 0, Vec3(0.f, 0.35f, 0.f), 10.f, Vec3(0.f, -0.2f, 0.f), 30.f, box(Vec3(0.34f, 0.4f, 0.2f))},
        {"Head", 1, Vec3(0.f, 0.35f, 0.f), 4.f, Vec3(0.f, -0.13f, 0.f), 30.f,
         [](Object& o, const Vec3& center) {
             o.AddComponent<engine::SphereCollider>(0.12f).SetCenter(center);
         }},
        {"LeftArm", 1, Vec3(-0.25f, -0.05f, 0.f), 2.f, Vec3(0.f, 0.25f, 0.f), 70.f, capsule(0.06f, 0.5f)},
        {"RightArm", 1, Vec3(0.25f, -0.05f, 0.f), 2.f, Vec3(0.f, 0.25f, 0.f), 70.f, capsule(0.06f, 0.5f)},
        {"LeftLeg", 0, Vec3(-0.09f, -0.575f, 0.f), 5.f, Vec3(0.f, 0.425f, 0.f), 45.f, capsule(0.08f, 0.85f)},
        {"RightLeg", 0, Vec3(0.09f, -0.575f, 0.f), 5.f, Vec3(0.f, 0.425f, 0.f), 45.f, capsule(0.08f, 0.85f)},
    };
    return bones;
}

}  // namespace

Ragdoll::Ragdoll(engine::Scene& scene, Object* holder, bool kinematic, Origins origins) {
    const auto& skeleton = Skeleton();
    // Where the bone's object goes, in the frame the table lays the bone out in
    // (centred on its collider).
    auto origin = [&](const BoneLayout& b) { return origins == Origins::AtJoints ? b.anchor : Vec3(0.f); };
    for (const BoneLayout& layout : skeleton) {
        Object* parent =
            layout.parent >= 0 ? bones_[static_cast<std::size_t>(layout.parent)].object.Get() : holder;
        Object& o = parent ? parent->AddChild(layout.name) : scene.CreateObject(layout.name);
        const Vec3 parentOrigin =
            layout.parent >= 0 ? origin(skeleton[static_cast<std::size_t>(layout.parent)]) : Vec3(0.f);
        o.SetLocalPosition(layout.localPosition + origin(layout) - parentOrigin);
        layout.shape(o, -origin(layout));
        auto& body = o.AddComponent<engine::RigidBody>();
        body.SetMass(layout.mass);
        body.SetKinematic(kinematic);

        Bone bone;
        bone.name = layout.name;
        bone.object = &o;
        bone.collider = o.GetComponent<engine::Collider>();
        bone.body = &body;
        if (layout.parent >= 0) {
            Object& up = *parent;
            auto& joint = o.AddComponent<engine::CharacterJoint>();
            joint.connectedBody = up.GetComponent<engine::RigidBody>();
            joint.anchor = layout.anchor - origin(layout);
            joint.axis = Vec3(0.f, 1.f, 0.f);  // twist along the bone
            joint.swingAxis = Vec3(1.f, 0.f, 0.f);
            joint.lowTwistLimit = -15.f;
            joint.highTwistLimit = 15.f;
            joint.swing1Limit = joint.swing2Limit = layout.swing;
            bone.joint = &joint;
            bone.parent = &up;
            bone.anchorOnParent = up.InverseTransformPoint(o.TransformPoint(joint.anchor));
        }
        bone.builtPosition = holder ? holder->InverseTransformPoint(o.Position()) : o.Position();
        bone.builtRotation = holder ? glm::inverse(holder->Rotation()) * o.Rotation() : o.Rotation();
        bones_.push_back(bone);
    }
}

Ragdoll::Bone& Ragdoll::Get(const std::string& name) {
    for (Bone& b : bones_)
        if (b.name == name) return b;
    ADD_FAILURE() << "no bone " << name;
    return bones_.front();
}

void Ragdoll::SetKinematic(bool kinematic) {
    for (Bone& b : bones_)
        if (engine::RigidBody* body = b.body.Get()) body->SetKinematic(kinematic);
}

float Ragdoll::JointGap(const Bone& bone) {
    const Object* o = bone.object.Get();
    const Object* up = bone.parent.Get();
    const engine::CharacterJoint* joint = bone.joint.Get();
    if (!o || !up || !joint) return 0.f;
    return glm::length(o->TransformPoint(joint->anchor) - up->TransformPoint(bone.anchorOnParent));
}

float Ragdoll::Bottom(const Bone& bone) {
    const engine::Collider* c = bone.collider.Get();
    if (!c) return 0.f;
    // The point of a convex shape nearest to a point far below is its lowest point.
    const engine::ColliderShape shape = c->WorldShape();
    return c->ClosestPoint(shape.position - Vec3(0.f, 100.f, 0.f)).y;
}

}  // namespace physics_test
