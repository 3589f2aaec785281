// The level check's ragdoll rule: every enemy of a built level needs a bone
// body on an active object, or its arrest has nothing to push.
#include <sstream>

#include "ContentScene.h"
#include "content/RagdollCheck.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/EnemyRefs.h"
#include "game/flow/LevelRefs.h"

namespace content_test {
namespace {

// Builds the first shipped level in the headless scene and runs the ragdoll check on it twice:
// once untouched, and once with the bones of enemy 1 switched off. The flag in the case decides
// both the damage and the expected answer, so the same body proves that the check accepts a good
// level and names a bad one.
struct RagdollCheckCase {
    const char* name;
    bool bonesOff;
};

// The scene fixture is already a gtest Test, so the parameter comes from the bare interface;
// TestWithParam would bring in a second Test base.
class EnemyRagdollCheck : public ContentScene, public ::testing::WithParamInterface<RagdollCheckCase> {};

TEST_P(EnemyRagdollCheck, AnEnemyWithoutAnActiveBoneBodyIsNamed) {
    Object& level = scene.Instantiate(Assets().levels.at(0).prefab);
    Step();
    game::EnemyRefs* enemy = level.GetComponent<game::LevelRefs>()->enemies->at(1).Get();
    Object& root = enemy->GetObject();
    if (GetParam().bonesOff)
        for (engine::RigidBody* b : root.GetComponentsInChildren<engine::RigidBody>())
            if (&b->GetObject() != &root) b->GetObject().SetActive(false);
    std::ostringstream err;
    // The check returns true when it finds nothing wrong, hence the negated flag.
    EXPECT_EQ(content::CheckEnemyRagdolls(level, "level_01", err), !GetParam().bonesOff);
    if (GetParam().bonesOff) {
        EXPECT_NE(err.str().find("level_01: enemies[1]"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("\"bones\""), std::string::npos) << err.str();
    } else {
        // A good level must add no text at all.
        EXPECT_EQ(err.str(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EnemyRagdollCheck,
                         ::testing::Values(RagdollCheckCase{"AsShipped", false},
                                           RagdollCheckCase{"BonesInactive", true}),
                         [](const ::testing::TestParamInfo<RagdollCheckCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace content_test
