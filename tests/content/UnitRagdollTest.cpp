// A shipped unit body going limp, the way a dying unit does: every bone's
// collider switched on and its body made dynamic with gravity. It must drop,
// land on the ground and lie there in one piece, and come to rest.
#include <algorithm>

#include "ContentScene.h"
#include "game/squad/CharacterRefs.h"

namespace content_test {
namespace {

constexpr int kSettleFrames = 480;  // 8 s: thin 1 kg limbs with wide joint limits settle slowly

class UnitRagdoll : public ContentScene {
protected:
    struct Dropped {
        engine::Weak<Object> unit;
        std::vector<Bone> bones;
        float standingPelvis = 0.f;
        float worstGap = 0.f;  // over the whole fall
    };

    // Builds the tier's body a little above the ground, lets it go limp and
    // steps until it should have settled.
    Dropped Drop(std::size_t tier) {
        Dropped d;
        const auto& tiers = Assets().charactersBodiesSettings.bodiesLevels;
        Object& unit = scene.Instantiate(tiers[tier], nullptr, Vec3(0.f, 0.8f, 0.f));
        d.unit = &unit;
        Step(2);
        auto* refs = unit.GetComponent<game::CharacterRefs>();
        if (!refs || !refs->characterBodyGO) {
            ADD_FAILURE() << "no body";
            return d;
        }
        d.bones = BonesOf(*refs->characterBodyGO);
        for (const Bone& b : d.bones)
            if (!b.collider) {
                ADD_FAILURE() << b.object->Name() << " has no collider";
                d.bones.clear();
                return d;
            }
        if (d.bones.empty()) return d;
        d.standingPelvis = d.bones.front().object->Position().y;
        for (Bone& b : d.bones) {
            b.collider->SetEnabled(true);
            b.body->SetKinematic(false);
            b.body->SetUseGravity(true);
        }
        // A dying unit falls from a hit: a shove at the chest topples it
        // (a perfectly upright, symmetric body would balance on its feet
        // until rounding tips it).
        if (d.bones.size() > 1) d.bones[1].body->SetVelocity(Vec3(0.4f, 0.f, -0.9f));
        for (int frame = 0; frame < kSettleFrames; ++frame) {
            Step();
            for (const Bone& b : d.bones) d.worstGap = std::max(d.worstGap, JointGap(b));
        }
        return d;
    }

    // World distance between where a bone is and where its parent bone
    // carries the spot it was built at: zero while the joint holds.
    static float JointGap(const Bone& b) {
        if (!b.parentBone) return 0.f;
        return glm::length(b.object->Position() - b.parentBone->TransformPoint(b.builtLocalPosition));
    }

    static std::size_t TierCount() { return Assets().charactersBodiesSettings.bodiesLevels.size(); }
};

// The smallest body, the rider (lifted onto its seat) and the largest.
TEST_F(UnitRagdoll, FallsAndRestsOnTheGroundInOnePiece) {
    Ground();
    for (std::size_t tier : {0u, 5u, 6u}) {
        SCOPED_TRACE("Tier_" + std::to_string(tier + 1));
        ASSERT_LT(tier, TierCount());
        const Dropped d = Drop(tier);
        ASSERT_FALSE(d.bones.empty());
        EXPECT_LT(d.worstGap, 0.08f) << "the joints hold through the landing";
        EXPECT_LT(d.bones.front().object->Position().y, d.standingPelvis - 0.4f) << "it dropped";
        for (const Bone& b : d.bones) {
            SCOPED_TRACE(b.object->Name());
            EXPECT_GT(Bottom(*b.collider), -0.05f) << "above the ground";
            EXPECT_LT(JointGap(b), 0.03f) << "next to its parent bone";
            EXPECT_LT(glm::length(b.body->Velocity()), 0.1f) << "not sliding or bouncing";
            // Limbs still rocking on a body lying still read as twitching.
            EXPECT_LT(glm::length(b.body->AngularVelocity()), 0.5f) << "still turning after 8 s";
        }
        scene.Destroy(*d.unit);
        Step();
    }
}

}  // namespace
}  // namespace content_test
