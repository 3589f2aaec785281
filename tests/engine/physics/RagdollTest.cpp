#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"
#include "Ragdoll.h"

namespace physics_test {
namespace {

using engine::Object;

TEST_F(PhysicsTest, DroppedRagdollLandsComesToRestAndHoldsTogether) {
    Ground(0.f);
    // Feet 1.5 m up, leaning a little so that it topples rather than folds.
    Object& rig = w.scene.CreateObject("Rig");
    rig.SetPosition(Vec3(0.f, 1.5f, 0.f));
    rig.SetEuler(Vec3(8.f, 0.f, 5.f));
    Ragdoll doll(w.scene, &rig, false);
    for (const auto& bone : doll.Bones())
        ASSERT_EQ(bone.object->GetComponent<engine::Collider>(), bone.collider.Get());

    float worstGap = 0.f;
    for (int frame = 0; frame < 300; ++frame) {
        w.Step(1);
        for (const auto& bone : doll.Bones()) worstGap = std::max(worstGap, Ragdoll::JointGap(bone));
    }
    EXPECT_LT(worstGap, 0.05f) << "the joints hold through the landing";
    EXPECT_LT(doll.Pelvis().Position().y, 0.5f) << "it fell over";
    for (const auto& bone : doll.Bones()) {
        SCOPED_TRACE(bone.name);
        EXPECT_GT(Ragdoll::Bottom(bone), -0.03f) << "above the ground";
        EXPECT_LT(glm::length(bone.body->Velocity()), 0.05f) << "at rest";
        EXPECT_LT(glm::length(bone.body->AngularVelocity()), 0.2f) << "at rest";
        EXPECT_LT(Ragdoll::JointGap(bone), 0.02f) << "joined to its parent bone";
        EXPECT_NEAR(glm::length(bone.body->Position() - bone.object->Position()), 0.f, 1e-5f);
    }
}

// Bones ride kinematic inside something that moves (a unit being carried or
// placed), then go limp: each starts from where its object is at that moment.
TEST_F(PhysicsTest, KinematicBonesGoingDynamicStartWhereTheirObjectsAre) {
    struct Case {
        const char* what;
        Kind carrierKind;
        // Moves the carrier; called once per frame before the switch.
        std::function<void(Object&, int frame)> move;
        int frames;
    };
    const Case cases[] = {
        {"teleported holder, switched in the same frame", Kind::Static,
         [](Object& c, int) { c.SetPosition(c.Position() + Vec3(3.f, 0.f, 1.f)); }, 1},
        {"holder placed every frame", Kind::Static,
         [](Object& c, int f) {
             c.SetPositionAndRotation(Vec3(0.1f * f, 2.f, 0.f), engine::math::Euler(Vec3(0.f, 9.f * f, 0.f)));
         },
         20},
        {"carried by a kinematic body's moves", Kind::Kinematic,
         [](Object& c, int f) {
             c.GetComponent<engine::RigidBody>()->MovePosition(Vec3(0.1f * f, 2.f, 0.f));
             c.GetComponent<engine::RigidBody>()->MoveRotation(engine::math::Euler(Vec3(0.f, 9.f * f, 0.f)));
         },
         20},
        {"carried by a drifting dynamic body", Kind::Dynamic,
         [](Object& c, int f) {
             if (f == 0) c.GetComponent<engine::RigidBody>()->SetVelocity(Vec3(4.f, 0.f, 0.f));
         },
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.scene.Clear();
        Object& carrier = Make("Carrier", Vec3(0.f, 2.f, 0.f), c.carrierKind);
        if (c.carrierKind == Kind::Dynamic) Body(carrier).SetUseGravity(false);
        Ragdoll doll(w.scene, &carrier, true);
        w.Step(2);
        for (int f = 0; f < c.frames; ++f) {
            c.move(carrier, f);
            if (f + 1 < c.frames) w.Step(1);
        }
        if (c.carrierKind != Kind::Static) w.Step(1);  // the last carried move happens in a step
        std::vector<Vec3> now;
        for (auto& bone : doll.Bones()) {
            now.push_back(bone.object->Position());
            EXPECT_NEAR(glm::length(now.back() - carrier.TransformPoint(bone.builtPosition)), 0.f, 1e-4f)
                << bone.name << " rides along while kinematic";
        }
        doll.SetKinematic(false);
        w.Step(1);
        for (std::size_t i = 0; i < now.size(); ++i) {
            const auto& bone = doll.Bones()[i];
            SCOPED_TRACE(bone.name);
            // One step of free fall is 3 mm.
            EXPECT_NEAR(glm::length(bone.object->Position() - now[i]), 0.f, 0.01f);
            EXPECT_NEAR(glm::length(bone.body->Position() - bone.object->Position()), 0.f, 1e-5f);
            EXPECT_LT(glm::length(bone.body->Velocity()), 0.5f) << "starts from rest, with no jump";
        }
    }
}

// Bones of a falling ragdoll go away mid-run, from outside or from its own
// contact callback. What is left keeps simulating: no joint refers to a body
// that is gone, joints between the bodies that remain still hold, and the
// world holds exactly the colliders that remain.
TEST_F(PhysicsTest, RemovingBonesMidRunLeavesTheRestWorking) {
    struct Case {
        const char* what;
        std::function<void(engine::Scene&, Ragdoll&)> remove;  // at frame 20, in the air
        bool onFirstContact;  // remove from the first bone's collision callback instead
    };
    auto destroyBone = [](const char* name) {
        return [=](engine::Scene& s, Ragdoll& d) { s.Destroy(*d.Get(name).object); };
    };
    const Case cases[] = {
        {"an arm (body, joint and collider)", destroyBone("LeftArm"), false},
        {"the torso with the head and arms below it", destroyBone("Torso"), false},
        {"the whole ragdoll", destroyBone("Pelvis"), false},
        {"the torso's body alone", [](engine::Scene& s, Ragdoll& d) { s.Destroy(*d.Get("Torso").body); },
         false},
        {"the head's joint alone", [](engine::Scene& s, Ragdoll& d) { s.Destroy(*d.Get("Head").joint); },
         false},
        {"the pelvis's body disabled",
         [](engine::Scene&, Ragdoll& d) { d.Get("Pelvis").body->SetEnabled(false); }, false},
        {"a leg that destroys itself on landing", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.scene.Clear();
        Ground(0.f);
        Object& rig = w.scene.CreateObject("Rig");
        rig.SetPosition(Vec3(0.f, 1.5f, 0.f));
        rig.SetEuler(Vec3(0.f, 0.f, 6.f));  // the right leg lands first
        Ragdoll doll(w.scene, &rig, false);
        if (c.onFirstContact) {
            Object& leg = *doll.Get("RightLeg").object;
            // Its body leaves the world at once, inside the delivery; the object goes at the frame's end.
            Record(leg).onCollision = [&](const engine::Collision&) {
                Body(leg).SetEnabled(false);
                w.scene.Destroy(leg);
            };
        }
        for (int frame = 0; frame < 200; ++frame) {
            if (frame == 20 && c.remove) c.remove(w.scene, doll);
            w.Step(1);
        }
        if (c.onFirstContact) {
            EXPECT_FALSE(doll.Get("RightLeg").object) << "it landed and went";
        }

        std::size_t colliders = 1;  // the ground
        for (const auto& bone : doll.Bones()) {
            SCOPED_TRACE(bone.name);
            if (bone.collider) ++colliders;
            const engine::CharacterJoint* joint = bone.joint.Get();
            if (!joint) continue;
            const engine::RigidBody* own = bone.body.Get();
            const engine::RigidBody* other = joint->connectedBody.Get();
            const bool bothBodies = own && own->IsEnabled() && other && other->IsEnabled();
            EXPECT_EQ(joint->IsConnected(), bothBodies);
            if (bothBodies) {
                EXPECT_LT(Ragdoll::JointGap(bone), 0.03f);
            }
            if (own && own->IsEnabled()) {
                EXPECT_GT(Ragdoll::Bottom(bone), -0.03f) << "not sunk into the ground";
                EXPECT_NEAR(glm::length(own->Position() - bone.object->Position()), 0.f, 1e-5f);
            }
        }
        EXPECT_EQ(physics.ColliderCount(), colliders);

        // A disabled body comes back with its joints, keeping their rest pose.
        engine::RigidBody* pelvis = doll.Get("Pelvis").body.Get();
        if (pelvis && !pelvis->IsEnabled()) {
            pelvis->SetEnabled(true);
            w.Step(120);
            for (const char* name : {"Torso", "LeftLeg", "RightLeg"}) {
                SCOPED_TRACE(name);
                EXPECT_TRUE(doll.Get(name).joint->IsConnected());
                EXPECT_LT(Ragdoll::JointGap(doll.Get(name)), 0.03f);
            }
        }
    }
}

}  // namespace
}  // namespace physics_test
