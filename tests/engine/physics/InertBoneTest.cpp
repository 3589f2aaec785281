// A living character's bones are kinematic with their colliders switched
// off: the animation alone poses them. Such a body can touch nothing, and
// the world keeps it (and joints between two of them) out of the
// simulation until it can. These cases go through the ways a body stops
// being like that, and back: each must end as a ragdoll that holds together
// and lands, or as a weight that hangs from the bone it is jointed to.
#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"
#include "Ragdoll.h"

namespace physics_test {
namespace {

using engine::Object;

void SetCollidersEnabled(Ragdoll& doll, bool enabled) {
    for (auto& bone : doll.Bones())
        if (engine::Collider* c = bone.collider.Get()) c->SetEnabled(enabled);
}

// Alive: kinematic, colliders off. Limp: dynamic, colliders on (in one frame,
// as a character's death does it).
void Alive(Ragdoll& doll) {
    SetCollidersEnabled(doll, false);
    doll.SetKinematic(true);
}
void Limp(Ragdoll& doll) {
    SetCollidersEnabled(doll, true);
    doll.SetKinematic(false);
}

class InertBones;

struct InertCase {
    const char* name;
    // Runs on a doll built alive under holder, 1.2 m above the ground.
    std::function<void(InertBones&, Object& holder, Ragdoll&)> act;
};

class InertBones : public PhysicsTest, public ::testing::WithParamInterface<InertCase> {
public:
    using PhysicsTest::Box;
    using PhysicsTest::Ground;
    using PhysicsTest::w;
};

TEST_P(InertBones, ARagdollLeftAliveLandsAndHoldsTogether) {
    Ground(0.f);
    Object& holder = w.scene.CreateObject("Holder");
    holder.SetPosition(Vec3(0.f, 1.2f, 0.f));
    holder.SetEuler(Vec3(8.f, 0.f, 5.f));
    Ragdoll doll(w.scene, &holder, true);
    Alive(doll);
    w.Step(2);

    GetParam().act(*this, holder, doll);

    float worstGap = 0.f;
    for (int frame = 0; frame < 300; ++frame) {
        w.Step(1);
        for (const auto& bone : doll.Bones()) worstGap = std::max(worstGap, Ragdoll::JointGap(bone));
    }
    EXPECT_LT(worstGap, 0.05f) << "the joints hold";
    EXPECT_LT(doll.Pelvis().Position().y, 0.5f) << "it fell over";
    for (const auto& bone : doll.Bones()) {
        SCOPED_TRACE(bone.name);
        EXPECT_GT(Ragdoll::Bottom(bone), -0.03f) << "on the ground, not through it";
        EXPECT_LT(glm::length(bone.body->Velocity()), 0.05f) << "at rest";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InertBones,
    ::testing::Values(InertCase{"GoesLimp", [](InertBones&, Object&, Ragdoll& doll) { Limp(doll); }},
                      InertCase{"MovedWhileAliveThenLimp",
                                [](InertBones& t, Object& holder, Ragdoll& doll) {
                                    for (int f = 0; f < 10; ++f) {
                                        holder.SetPosition(holder.Position() + Vec3(0.1f, 0.f, 0.f));
                                        t.w.Step(1);
                                    }
                                    Limp(doll);
                                }},
                      InertCase{"CollidersOnFirstThenDynamic",
                                [](InertBones& t, Object&, Ragdoll& doll) {
                                    SetCollidersEnabled(doll, true);
                                    t.w.Step(3);
                                    doll.SetKinematic(false);
                                }},
                      InertCase{"DynamicFirstThenCollidersOn",
                                [](InertBones& t, Object&, Ragdoll& doll) {
                                    // Dynamic with no collider: a falling point mass per bone,
                                    // still jointed.
                                    doll.SetKinematic(false);
                                    t.w.Step(3);
                                    SetCollidersEnabled(doll, true);
                                }},
                      InertCase{"LimpThenAliveAgainThenLimp",
                                [](InertBones& t, Object&, Ragdoll& doll) {
                                    Limp(doll);
                                    t.w.Step(20);
                                    Alive(doll);
                                    t.w.Step(20);
                                    Limp(doll);
                                }}),
    [](const auto& tp) { return std::string(tp.param.name); });

// A dynamic weight jointed to a living bone hangs from it, and goes where the
// bone is carried.
TEST_F(PhysicsTest, AWeightJointedToALivingBoneHangsFromItAndFollows) {
    Ground(0.f);
    Object& holder = w.scene.CreateObject("Holder");
    holder.SetPosition(Vec3(0.f, 1.f, 0.f));
    Ragdoll doll(w.scene, &holder, true);
    Alive(doll);
    Object& weight = Box("Weight", Vec3(0.f, 1.5f, 0.f), Vec3(0.2f), Kind::Dynamic);
    auto& joint = weight.AddComponent<engine::CharacterJoint>();
    joint.connectedBody = &Body(doll.Pelvis());
    const Vec3 offset = weight.Position() - doll.Pelvis().Position();

    w.Step(120);
    ASSERT_TRUE(joint.IsConnected());
    EXPECT_NEAR(glm::length(weight.Position() - doll.Pelvis().Position() - offset), 0.f, 0.05f)
        << "held where it was jointed, not fallen";
    for (int f = 0; f < 60; ++f) {
        holder.SetPosition(holder.Position() + Vec3(0.02f, 0.f, 0.f));
        w.Step(1);
    }
    w.Step(60);
    EXPECT_NEAR(glm::length(weight.Position() - doll.Pelvis().Position() - offset), 0.f, 0.1f)
        << "carried along with the bone";
    EXPECT_GT(weight.Position().x, 1.f);
}

// A living doll carried by a falling body: the write-back moves its bones'
// objects, not their pose stamps. Read while alive, a bone's body is where
// its object is; gone limp, the ragdoll starts from there, not from where
// it was picked up.
TEST_F(PhysicsTest, ALivingBoneCarriedByAFallingBodyIsWhereItsObjectIs) {
    Ground(0.f);
    Object& holder = Box("Holder", Vec3(0.f, 2.5f, 0.f), Vec3(0.3f), Kind::Dynamic);
    Ragdoll doll(w.scene, &holder, true);
    Alive(doll);
    Object& pelvis = doll.Pelvis();
    const float startHeight = pelvis.Position().y;
    w.Step(30);
    ASSERT_LT(pelvis.Position().y, startHeight - 0.5f) << "the holder fell, carrying the doll";
    EXPECT_NEAR(glm::length(Body(pelvis).Position() - pelvis.Position()), 0.f, 1e-4f);

    const Vec3 before = pelvis.Position();
    Limp(doll);
    w.Step(1);
    EXPECT_LT(glm::length(pelvis.Position() - before), 0.05f) << "limp from where it was";
}

}  // namespace
}  // namespace physics_test
