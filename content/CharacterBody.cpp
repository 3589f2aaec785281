/*
 * Reads a character's look from JSON, then builds from it the root's movement physics and the
 * jointed bone tree below. Reading checks the marks against the skeleton, which lets building look
 * up their bones by name without further tests. Building only reads the look, so one look can
 * serve many characters. The root's layer must be set before the body is built, because the body
 * object copies it.
 */
#include "content/CharacterBody.h"

#include <map>

#include "content/PartBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PoseRig.h"
#include "engine/core/Object.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace content {

namespace {
const char* const kFlags[] = {"IsRunning", "IsFight", "IsGrabbed", "IsFinalDance"};

bool HasBone(const SkeletonDesc& s, const std::string& name) {
    for (const auto& b : s.bones)
        if (b.part.name == name) return true;
    return false;
}
}  // namespace

CharacterLook ReadCharacterLook(JsonReader& r, const SkeletonTable& skeletons, const MarkTable& library,
                                const Palette& palette) {
    CharacterLook look;
    look.skeleton = FindSkeleton(skeletons, r, "skeleton");
    // Colours are resolved in the look's own copy, so the shared skeleton table keeps its roles
    // and another character can apply a different palette.
    for (auto& bone : look.skeleton.bones) ResolveRoles(bone.part, palette, r.File(), r.Entry());
    if (r.Has("marks")) {
        // Marks keep the order of the list, and a name given twice is added twice.
        for (const auto& name : r.StringArray("marks")) {
            auto it = library.find(name);
            if (it == library.end())
                r.Fail("marks", Json(name), "no mark of that name in this file's \"marks\"");
            MarkDesc mark = it->second;
            if (!HasBone(look.skeleton, mark.bone))
                r.Fail("marks", Json(name),
                       "the mark hangs on bone '" + mark.bone + "', which the skeleton lacks");
            for (auto& p : mark.parts) ResolveRoles(p, palette, r.File(), r.Entry());
            look.marks.push_back(std::move(mark));
        }
    }
    return look;
}

MovementBody AddMovementBody(engine::Object& root, const CharacterLook& look) {
    auto& body = root.AddComponent<engine::RigidBody>();
    body.SetKinematic(true);
    body.SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                        engine::RigidbodyConstraints::FreezeRotationZ);
    // Scale stretches the capsule but not the lift: height 2, scale 1.5 and lift 1 give a height
    // of 3 and a centre at 1 + 1.5 = 2.5.
    const float height = look.skeleton.height * look.scale;
    auto& capsule = root.AddComponent<engine::CapsuleCollider>(
        look.skeleton.radius * look.scale, height, engine::CapsuleCollider::Direction::Y,
        engine::Vec3(0.f, look.lift + height * 0.5f, 0.f));
    return {body, capsule};
}

BuiltBody BuildCharacterBody(engine::Object& root, const CharacterLook& look) {
    BuiltBody out;
    engine::Object& body = root.AddChild("Body");
    body.SetLayer(root.Layer());
    body.SetLocalPosition({0.f, look.lift, 0.f});
    body.SetLocalEuler({0.f, look.yaw, 0.f});
    body.SetLocalScale(engine::Vec3(look.scale));
    out.bodyGO = &body;
    auto& animator = body.AddComponent<engine::Animator>();
    for (const char* f : kFlags) animator.DeclareBool(f, false);
    out.animator = &animator;

    std::map<std::string, engine::Object*> bones;
    for (const auto& bone : look.skeleton.bones) {
        // A parent must come before its children in the skeleton's list, or at() throws. A bone
        // with no parent hangs straight on the body object and gets no joint.
        engine::Object& parent = bone.parent.empty() ? body : *bones.at(bone.parent);
        // A copy, since the look is const and shared; the layer, collider and body changes below
        // stay with this one build. Each bone must have a collider, as it is dereferenced
        // unchecked.
        PartDesc part = bone.part;
        part.layer = look.skeleton.boneLayer;
        // Alive, the animation alone poses the bones: no contacts, no gravity.
        part.collider->enabled = false;
        // Mass and angular drag have no effect on the motion while the bone is kinematic; they
        // count once it is made dynamic.
        part.body = BodyDesc{true, false, bone.mass, look.skeleton.boneAngularDrag};
        engine::Object& o = BuildPart(parent, part);
        bones[bone.part.name] = &o;
        if (!bone.parent.empty()) {
            auto& joint = o.AddComponent<engine::CharacterJoint>();
            // The parent's rigid body already exists, because BuildPart made it in an earlier pass
            // of this loop.
            joint.connectedBody = bones.at(bone.parent)->GetComponent<engine::RigidBody>();
            joint.axis = bone.joint.axis;
            joint.swingAxis = bone.joint.swingAxis;
            joint.lowTwistLimit = bone.joint.lowTwistLimit;
            joint.highTwistLimit = bone.joint.highTwistLimit;
            joint.swing1Limit = bone.joint.swing1Limit;
            joint.swing2Limit = bone.joint.swing2Limit;
            joint.hinge = bone.joint.hinge;
        }
    }
    // Marks become children of their bones, so they follow the pose and the body's scale.
    for (const auto& mark : look.marks) BuildParts(*bones.at(mark.bone), mark.parts);

    // Added after the bones so that, outside a build too, the rest poses it
    // records are the bones' built placements.
    auto& rig = body.AddComponent<engine::PoseRig>();
    // Bones without a role are not handed to the rig; they move only with their parents.
    for (const auto& bone : look.skeleton.bones)
        if (bone.role) rig.SetBone(*bone.role, bones.at(bone.part.name));
    out.poseRig = &rig;

    // The position and angles are relative to the named bone, so whatever is attached to a hand
    // moves with it.
    auto attach = [&](const AttachDesc& a, const char* name) {
        engine::Object& o = bones.at(a.bone)->AddChild(name);
        o.SetLocalPosition(a.position);
        o.SetLocalEuler(a.euler);
        return &o;
    };
    out.leftHand = attach(look.skeleton.leftHand, "LeftHand");
    out.rightHAnd = attach(look.skeleton.rightHAnd, "RightHand");
    return out;
}

}  // namespace content
