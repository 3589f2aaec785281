#include <algorithm>
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "Ragdoll.h"

namespace physics_test {
namespace {

using engine::Object;

// A body turns about its centre of mass, not about its object's origin: bones
// whose objects sit at their joints (colliders offset from them) must land and
// settle just as bones centred on their colliders do.
TEST_F(PhysicsTest, DroppedRagdollLandsComesToRestAndHoldsTogether) {
    struct Case {
        const char* what;
        Ragdoll::Origins origins;
    };
    for (const Case& c : {Case{"bone origins at the colliders", Ragdoll::Origins::AtColliders},
                          Case{"bone origins at the joints", Ragdoll::Origins::AtJoints}}) {
        SCOPED_TRACE(c.what);
        w.scene.Clear();
        Ground(0.f);
        // Feet 1.5 m up, leaning a little so that it topples rather than folds.
        Object& rig = w.scene.CreateObject("Rig");
        rig.SetPosition(Vec3(0.f, 1.5f, 0.f));
        rig.SetEuler(Vec3(8.f, 0.f, 5.f));
        Ragdoll doll(w.scene, &rig, false, c.origins);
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
        for (const Ragdoll::Origins origins : {Ragdoll::Origins::AtColliders, Ragdoll::Origins::AtJoints}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(origins == Ragdoll::Origins::AtJoints ? "bone origins at the joints"
                                                               : "bone origins at the colliders");
            w.scene.Clear();
            Object& carrier = Make("Carrier", Vec3(0.f, 2.f, 0.f), c.carrierKind);
            if (c.carrierKind == Kind::Dynamic) Body(carrier).SetUseGravity(false);
            Ragdoll doll(w.scene, &carrier, true, origins);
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
}

// A joint between two bodies whose colliders sit away from their objects'
// origins: the anchor stays joined, and the hanging body swings about it as
// a pendulum of its own mass and shape. Its quarter period is
// (pi / 2) sqrt(I / (g d)) with I its inertia per kilogram about the pivot and
// d the pivot's distance to its centre of mass (lengthened by 0.77 % at a
// 20 degree amplitude); at the bottom its centre moves at w d, with w from
// the height it fell.
TEST_F(PhysicsTest, AJointBetweenOffsetBodiesHoldsAndSwingsAboutItsPivot) {
    struct Case {
        const char* what;
        bool onHolder;  // the joint component on the holder (else on the swinging body)
        bool hinge;
    };
    const Case cases[] = {
        {"hinge on the swinging body", false, true},
        {"cone joint on the holder", true, false},
    };
    const float length = 1.f, width = 0.1f, amplitude = glm::radians(20.f);
    const Vec3 pivot(0.f, 3.f, 0.f);
    const float d = length * 0.5f;
    const float inertia = (length * length + width * width) / 12.f + d * d;
    const float quarter = 0.5f * glm::pi<float>() * std::sqrt(inertia / (9.81f * d)) * 1.0077f;
    const float bottomSpin = std::sqrt(2.f * 9.81f * d * (1.f - std::cos(amplitude)) / inertia);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.scene.Clear();
        // The holder's object is above the pivot, its collider off to one side.
        Object& holder = Make("Holder", pivot + Vec3(0.f, 0.5f, 0.f), Kind::Kinematic);
        holder.AddComponent<engine::BoxCollider>(Vec3(0.4f)).SetCenter(Vec3(0.6f, 0.f, 0.f));
        // The bob's object is at the pivot, its collider hanging below it.
        Object& bob = Make("Bob", pivot, Kind::Dynamic);
        bob.SetEuler(Vec3(0.f, 0.f, glm::degrees(amplitude)));
        auto& rod = bob.AddComponent<engine::BoxCollider>(Vec3(width, length, width));
        rod.SetCenter(Vec3(0.f, -d, 0.f));
        Body(bob).SetAngularDrag(0.f);
        auto& joint = (c.onHolder ? holder : bob).AddComponent<engine::CharacterJoint>();
        joint.connectedBody = &Body(c.onHolder ? bob : holder);
        joint.anchor = c.onHolder ? Vec3(0.f, -0.5f, 0.f) : Vec3(0.f);
        joint.hinge = c.hinge;
        joint.axis = c.hinge ? Vec3(0.f, 0.f, 1.f) : Vec3(0.f, -1.f, 0.f);
        joint.swingAxis = c.hinge ? Vec3(1.f, 0.f, 0.f) : Vec3(0.f, 0.f, 1.f);
        joint.lowTwistLimit = c.hinge ? -90.f : -10.f;
        joint.highTwistLimit = c.hinge ? 90.f : 10.f;
        joint.swing1Limit = joint.swing2Limit = 70.f;

        // Frames until the centre first passes under the pivot, and the
        // motion there.
        float crossed = -1.f, worstGap = 0.f, speed = 0.f, spin = 0.f;
        float x = rod.WorldShape().position.x;
        for (int frame = 1; frame <= 120 && crossed < 0.f; ++frame) {
            w.Step(1);
            worstGap = std::max(worstGap, glm::length(bob.Position() - pivot));
            const float now = rod.WorldShape().position.x;
            if (now <= 0.f) {
                crossed = static_cast<float>(frame) - now / (now - x);
                speed = glm::length(Body(bob).Velocity());
                spin = glm::length(Body(bob).AngularVelocity());
            }
            x = now;
        }
        ASSERT_TRUE(joint.IsConnected());
        EXPECT_LT(worstGap, 0.01f) << "the joint holds";
        ASSERT_GT(crossed, 0.f) << "it swings";
        EXPECT_NEAR(crossed / 60.f, quarter, 0.05f * quarter);
        EXPECT_NEAR(spin, bottomSpin, 0.05f * bottomSpin);
        EXPECT_NEAR(speed, bottomSpin * d, 0.05f * bottomSpin * d) << "the centre of mass's speed";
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
