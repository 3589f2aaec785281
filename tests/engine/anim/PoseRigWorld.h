#pragma once
// A scene of hand-built characters for the pose rig: Body (Animator with the
// game's four flags, PoseRig) > Pelvis > Torso > Head, ArmL, ArmR and
// Pelvis > LegL, LegR, every bone with a kinematic body, placed like the
// shipped humanoid (facing +z, feet at y 0). ArmR rests turned 20 degrees so
// that posing relative to the rest pose shows. No physics world: nothing but
// the rig moves a bone.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/PoseRig.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

namespace anim_test {

using engine::Object;
using engine::PoseRole;
using engine::Quat;
using engine::Vec3;

constexpr std::array<PoseRole, engine::kPoseRoleCount> kRoles = {
    PoseRole::Pelvis, PoseRole::Torso, PoseRole::Head, PoseRole::ArmL,
    PoseRole::ArmR,   PoseRole::LegL,  PoseRole::LegR};
inline const char* const kFlags[] = {"IsRunning", "IsFight", "IsGrabbed", "IsFinalDance"};

struct Character {
    Object* body = nullptr;
    engine::Animator* animator = nullptr;
    engine::PoseRig* rig = nullptr;
    std::array<engine::Weak<Object>, engine::kPoseRoleCount> bones{};

    Object& Bone(PoseRole r) const { return *bones[static_cast<std::size_t>(r)]; }
    // Exactly these flags on, the others off.
    void Show(const std::vector<const char*>& on) const {
        for (const char* f : kFlags) {
            bool set = false;
            for (const char* o : on) set = set || std::string(o) == f;
            animator->SetBool(f, set);
        }
    }
};

// Where each bone is, after a frame.
struct Snapshot {
    std::array<Quat, engine::kPoseRoleCount> local{};
    std::array<Quat, engine::kPoseRoleCount> world{};
    std::array<Vec3, engine::kPoseRoleCount> position{};  // local
};

class PoseRigWorld : public ::testing::Test {
protected:
    static constexpr int kFps = 60;

    // Built in one building call, as a body template is.
    Character Make(const std::string& name, float x = 0.f) {
        Character c;
        w.scene.BeginBuild();
        Object& body = w.scene.CreateObject(name);
        body.SetLocalPosition({x, 0.f, 0.f});
        c.body = &body;
        c.animator = &body.AddComponent<engine::Animator>();
        for (const char* f : kFlags) c.animator->DeclareBool(f);
        auto bone = [&](PoseRole role, Object& parent, const char* boneName, Vec3 at) -> Object& {
            Object& o = parent.AddChild(boneName);
            o.SetLocalPosition(at);
            o.AddComponent<engine::RigidBody>().SetKinematic(true);
            c.bones[static_cast<std::size_t>(role)].Reset(&o);
            return o;
        };
        Object& pelvis = bone(PoseRole::Pelvis, body, "Pelvis", {0.f, 0.95f, 0.f});
        Object& torso = bone(PoseRole::Torso, pelvis, "Torso", {0.f, 0.11f, 0.f});
        bone(PoseRole::Head, torso, "Head", {0.f, 0.52f, 0.f});
        bone(PoseRole::ArmL, torso, "ArmL", {-0.29f, 0.48f, 0.f});
        bone(PoseRole::ArmR, torso, "ArmR", {0.29f, 0.48f, 0.f}).SetLocalEuler({0.f, 20.f, 0.f});
        bone(PoseRole::LegL, pelvis, "LegL", {-0.11f, -0.1f, 0.f});
        bone(PoseRole::LegR, pelvis, "LegR", {0.11f, -0.1f, 0.f});
        c.rig = &body.AddComponent<engine::PoseRig>();
        for (PoseRole r : kRoles) c.rig->SetBone(r, &c.Bone(r));
        w.scene.EndBuild();
        return c;
    }

    // A removed bone reads as all zeros.
    static Snapshot Take(const Character& c) {
        Snapshot s;
        for (std::size_t i = 0; i < kRoles.size(); ++i) {
            if (!c.bones[i]) continue;
            s.local[i] = c.bones[i]->LocalRotation();
            s.world[i] = c.bones[i]->Rotation();
            s.position[i] = c.bones[i]->LocalPosition();
        }
        return s;
    }

    // Steps frames, taking c after each.
    std::vector<Snapshot> Record(const Character& c, int frames) {
        std::vector<Snapshot> out;
        for (int i = 0; i < frames; ++i) {
            w.Step();
            out.push_back(Take(c));
        }
        return out;
    }

    // Largest rotation of any bone between two snapshots, degrees.
    static float LargestTurn(const Snapshot& a, const Snapshot& b) {
        float most = 0.f;
        for (std::size_t i = 0; i < a.local.size(); ++i)
            most = std::max(most, engine::math::Angle(a.local[i], b.local[i]));
        return most;
    }

    testing_support::TestWorld w;
};

// Where a limb (hanging along its bone's -y at rest) points, in body space.
inline Vec3 Pointing(const Snapshot& s, PoseRole limb) {
    return s.world[static_cast<std::size_t>(limb)] * Vec3(0.f, -1.f, 0.f);
}
// How far forward a limb has swung from hanging straight down, degrees
// (negative: behind the body; 90: pointing forward).
inline float Swing(const Snapshot& s, PoseRole limb) {
    const Vec3 d = Pointing(s, limb);
    return glm::degrees(std::atan2(d.z, -d.y));
}

}  // namespace anim_test
