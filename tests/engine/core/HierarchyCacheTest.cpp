// What an object knows about its chain without walking it: the destroy
// mark inherited from ancestors, and world poses kept against the chain's
// writes (including the physics write-back, which takes no pose stamp).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/ProbeFixture.h"

using engine::Object;
using engine::Quat;
using engine::Vec3;

namespace {

// Three-level object chains are built, changed at one point, and then asked for values that depend
// on their ancestors. The DestroyMarks cases mark or move objects and check whether one object
// counts as marked. The CachedPoses cases first read world poses so that the caches are filled,
// then apply one write, and compare the cached answers with poses recomputed by the Walked
// helpers. That order matters: a write made before the first read could not expose a stale cache.
// MakeChain supplies the chain for both suites, and the parameter tables supply the changes.
struct Chain {
    Object* root;
    Object* mid;
    Object* leaf;
};

struct MarkCase {
    std::string name;
    // The case picks the object itself because it may be one that did not exist when the chain was
    // made, such as a child added after the mark.
    std::function<Object*(engine::Scene&, Chain&)> act;  // returns the object to check
    bool expectMarked;
};

class DestroyMarks : public testing_support::ProbeFixture, public testing::WithParamInterface<MarkCase> {};

Chain MakeChain(engine::Scene& scene) {
    Object& root = scene.CreateObject("Root");
    Object& mid = root.AddChild("Mid");
    Object& leaf = mid.AddChild("Leaf");
    return {&root, &mid, &leaf};
}

TEST_P(DestroyMarks, FollowTheChainAsItIsNow) {
    Chain chain = MakeChain(scene);
    // No frame is stepped between the action and the check, so a marked object is still there to
    // be asked.
    Object* checked = GetParam().act(scene, chain);
    EXPECT_EQ(checked->IsMarkedForDestroy(), GetParam().expectMarked);
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyMarks,
                         testing::Values(MarkCase{"NothingMarked",
                                                  [](engine::Scene&, Chain& c) { return c.leaf; }, false},
                                         MarkCase{"GrandchildOfMarked",
                                                  [](engine::Scene& s, Chain& c) {
                                                      s.Destroy(*c.root);
                                                      return c.leaf;
                                                  },
                                                  true},
                                         MarkCase{"ParentOfMarkedStaysUnmarked",
                                                  [](engine::Scene& s, Chain& c) {
                                                      s.Destroy(*c.mid);
                                                      return c.root;
                                                  },
                                                  false},
                                         MarkCase{"ChildMadeUnderMarked",
                                                  [](engine::Scene& s, Chain& c) {
                                                      s.Destroy(*c.mid);
                                                      // Late hangs two levels below the marked mid and is
                                                      // made after the mark was set, so a mark merely
                                                      // copied down at Destroy time would miss it.
                                                      return &c.leaf->AddChild("Late");
                                                  },
                                                  true},
                                         MarkCase{"MovedOutOfMarked",
                                                  [](engine::Scene& s, Chain& c) {
                                                      s.Destroy(*c.root);
                                                      c.leaf->SetParent(nullptr);
                                                      return c.leaf;
                                                  },
                                                  false},
                                         MarkCase{"MovedUnderMarked",
                                                  [](engine::Scene& s, Chain& c) {
                                                      Object& other = s.CreateObject("Other");
                                                      Object& child = other.AddChild("Child");
                                                      s.Destroy(*c.mid);
                                                      // Only the parent of other changes here. The child
                                                      // keeps its direct parent, so the mark has to reach
                                                      // it through an ancestor that moved.
                                                      other.SetParent(c.leaf);
                                                      return &child;
                                                  },
                                                  true},
                                         MarkCase{"DelayedNotYetDue",
                                                  [](engine::Scene& s, Chain& c) {
                                                      // The delay of 5 has not run out because no frame is
                                                      // stepped, so neither the root nor its descendants
                                                      // count as marked yet.
                                                      s.Destroy(*c.root, 5.f);
                                                      return c.leaf;
                                                  },
                                                  false}),
                         [](const testing::TestParamInfo<MarkCase>& info) { return info.param.name; });

struct PoseCase {
    std::string name;
    std::function<void(Chain&)> write;  // after the chain's world poses were read once
};

class CachedPoses : public testing_support::ProbeFixture, public testing::WithParamInterface<PoseCase> {};

// The world pose computed afresh, the way a chain walk gives it.
Vec3 WalkedPosition(const Object& o) {
    Vec3 p = o.LocalPosition();
    // Each step scales, turns and then shifts the point into the next parent's space. With the
    // setup below, the leaf's (0, 0, 2) is turned by mid's yaw of 90 into (2, 0, 0), and the
    // root's offset makes it (3, 2, 3).
    for (const Object* a = o.Parent(); a; a = a->Parent())
        p = a->LocalPosition() + a->LocalRotation() * (a->LocalScale() * p);
    return p;
}

TEST_P(CachedPoses, AWriteAnywhereOnTheChainIsSeen) {
    Chain chain = MakeChain(scene);
    chain.root->SetLocalPosition({1.f, 2.f, 3.f});
    chain.mid->SetLocalEuler({0.f, 90.f, 0.f});
    chain.leaf->SetLocalPosition({0.f, 0.f, 2.f});
    (void)chain.leaf->Position();  // fills the caches
    (void)chain.leaf->Rotation();
    GetParam().write(chain);
    const Vec3 expect = WalkedPosition(*chain.leaf);
    const Vec3 got = chain.leaf->Position();
    EXPECT_NEAR(got.x, expect.x, 1e-5f);
    EXPECT_NEAR(got.y, expect.y, 1e-5f);
    EXPECT_NEAR(got.z, expect.z, 1e-5f);
    const Quat r = chain.leaf->Rotation();
    Quat walked = chain.leaf->LocalRotation();
    for (const Object* a = chain.leaf->Parent(); a; a = a->Parent()) walked = a->LocalRotation() * walked;
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1 instead of the components.
    EXPECT_NEAR(std::abs(glm::dot(r, walked)), 1.f, 1e-5f);
}

// The world matrix and rotation as a walk from the root gives them: the
// products the caches make, in the same order, so equal to the bit.
engine::Mat4 WalkedWorld(const Object& o) {
    const engine::Mat4 local = engine::math::Compose(o.LocalPosition(), o.LocalRotation(), o.LocalScale());
    // The recursion multiplies from the root downwards. Floating-point products depend on
    // grouping, so building them from the leaf upwards could differ in the last bits and break the
    // exact comparisons.
    return o.Parent() ? WalkedWorld(*o.Parent()) * local : local;
}
Quat WalkedRotation(const Object& o) {
    // Normalizing happens once at each level below the root, while a root returns its local
    // rotation untouched. Changing either would alter the low bits that the test compares exactly.
    return o.Parent() ? glm::normalize(WalkedRotation(*o.Parent()) * o.LocalRotation()) : o.LocalRotation();
}

TEST_P(CachedPoses, EachValueIsTheWalkedOneWhateverWasAskedBefore) {
    // The matrix and the rotation are kept apart: one may be fresh while the
    // other was last made long ago, or never.
    struct Asked {
        const char* what;
        std::function<void(Chain&)> ask;
    };
    // Each entry leaves a different mix of filled and unfilled caches. Six entries against seven
    // writes give 42 combinations of earlier reads and later changes.
    const Asked asked[] = {
        {"nothing", [](Chain&) {}},
        {"the leaf's rotation", [](Chain& c) { (void)c.leaf->Rotation(); }},
        {"the leaf's matrix", [](Chain& c) { (void)c.leaf->WorldMatrix(); }},
        {"the leaf's position (its parents' matrices)", [](Chain& c) { (void)c.leaf->Position(); }},
        {"the mid's rotation, the leaf's matrix",
         [](Chain& c) {
             (void)c.mid->Rotation();
             (void)c.leaf->WorldMatrix();
         }},
        {"everything", [](Chain& c) {
             for (Object* o : {c.root, c.mid, c.leaf}) {
                 (void)o->WorldMatrix();
                 (void)o->Rotation();
             }
         }}};
    for (const Asked& a : asked) {
        // A new chain for every entry keeps the reads of one entry from filling caches for the
        // next. The earlier chains stay in the scene, so names repeat, but the test works through
        // pointers.
        Chain chain = MakeChain(scene);
        chain.root->SetLocalPosition({1.f, 2.f, 3.f});
        chain.mid->SetLocalEuler({0.f, 90.f, 0.f});
        // The uneven scale enters the matrix but not the rotation, so the two results cannot stand
        // in for each other.
        chain.mid->SetLocalScale({1.f, 0.5f, 2.f});
        chain.leaf->SetLocalPosition({0.f, 0.f, 2.f});
        chain.leaf->SetLocalEuler({10.f, 0.f, 35.f});
        a.ask(chain);
        GetParam().write(chain);
        // The root is left out because the position check below dereferences the parent. Mid still
        // has one in every case, even after it is moved under another object.
        for (Object* o : {chain.mid, chain.leaf}) {
            SCOPED_TRACE(std::string(a.what) + ", " + o->Name());
            // Rotation first for half of the objects, the matrix first for the other.
            if (o == chain.leaf) EXPECT_EQ(o->Rotation(), WalkedRotation(*o));
            EXPECT_EQ(o->WorldMatrix(), WalkedWorld(*o));
            EXPECT_EQ(o->Rotation(), WalkedRotation(*o));
            // The expected position goes through the parent's matrix with w = 1, so that the
            // translation applies. It is not read from the object's own matrix, whose rounding
            // could differ.
            EXPECT_EQ(o->Position(), Vec3(WalkedWorld(*o->Parent()) * engine::Vec4(o->LocalPosition(), 1.f)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CachedPoses,
    testing::Values(PoseCase{"NoWrite", [](Chain&) {}},
                    PoseCase{"RootMoved",
                             [](Chain& c) {
                                 c.root->SetLocalPosition({-4.f, 0.f, 1.f});
                             }},
                    PoseCase{"MidTurned",
                             [](Chain& c) {
                                 c.mid->SetLocalEuler({0.f, -30.f, 10.f});
                             }},
                    PoseCase{"RootScaled",
                             [](Chain& c) {
                                 // Scaling an ancestor shifts the leaf although its local values
                                 // stay the same: in the first test it goes from (3, 2, 3) to (5,
                                 // 2, 3). Its rotation does not change.
                                 c.root->SetLocalScale({2.f, 2.f, 2.f});
                             }},
                    PoseCase{"LeafMoved",
                             [](Chain& c) {
                                 c.leaf->SetLocalPosition({1.f, 1.f, 1.f});
                             }},
                    PoseCase{"MidFromPhysics",
                             [](Chain& c) {
                                 // The quaternion takes w first, so this is the identity: the
                                 // write moves mid and also removes its yaw of 90.
                                 c.mid->SetPoseFromPhysics({5.f, 0.f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f));
                             }},
                    PoseCase{"MidReparented",
                             [](Chain& c) {
                                 Object& other = c.root->GetScene().CreateObject("Other");
                                 other.SetLocalPosition({0.f, 7.f, 0.f});
                                 // With false the local pose of mid is kept, so only the ancestors
                                 // differ. In the first test the leaf goes from (3, 2, 3) to (2,
                                 // 7, 0) without a local write on mid or leaf.
                                 c.mid->SetParent(&other, false);
                             }}),
    [](const testing::TestParamInfo<PoseCase>& info) { return info.param.name; });

}  // namespace
