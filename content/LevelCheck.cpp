/*
 * Test-builds each level in a scene of its own and judges it by the references it exposes, by the
 * battle place and ragdoll checks, and by what was logged meanwhile. Findings add up in a flag
 * instead of stopping the run, so one pass reports on all the levels.
 */
#include "content/LevelCheck.h"

#include "content/BattlePlaceCheck.h"
#include "content/RagdollCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/LevelRefs.h"

namespace content {

namespace {
constexpr float kFrame = 1.f / 60.f;

bool CheckOne(const LevelAsset& level, const SceneLayout& layout, std::ostream& out, std::ostream& err) {
    // Created before the scene and read after the scene's block has closed, so messages from the
    // build, both steps and the teardown all count.
    engine::LogCapture capture;
    bool ok = true;
    {
        engine::Scene scene;
        scene.AddSystem<engine::PhysicsWorld>();
        engine::Object& root = scene.Instantiate(level.prefab);
        scene.Step(kFrame);
        const auto* refs = root.GetComponent<game::LevelRefs>();
        // The null test on refs has to come first, as the other conditions read through it. The
        // checks in the else branch run only once these references are known to be set.
        if (!refs || !refs->charactersParent || !refs->battlePlaceTransform || refs->enemies->empty()) {
            err << level.name << ": LevelRefs lacks the squad parent, the battle place or enemies\n";
            ok = false;
        } else {
            out << level.name << ": enemies " << refs->enemies->size() << ", traps " << refs->traps.size()
                << ", bonuses " << refs->bonuses.size() << ", course length " << level.summary.courseLength
                << "\n";
            // The call stands to the left of && so that it runs even when ok is already false;
            // swapping the operands would hide later findings.
            ok = CheckBattlePlace(scene, root, level.name, layout, err) && ok;
            ok = CheckEnemyRagdolls(root, level.name, err) && ok;
        }
        scene.Destroy(root);
        scene.Step(kFrame);
    }
    for (const auto& e : capture.Entries()) {
        // Every level other than Info makes the check fail, even if the references were fine.
        if (e.level == engine::LogLevel::Info) continue;
        err << level.name << ": building logged: " << e.message << "\n";
        ok = false;
    }
    return ok;
}
}  // namespace

bool CheckLevelsHeadless(const GameAssets& assets, std::ostream& out, std::ostream& err) {
    bool ok = true;
    for (const auto& level : assets.levels) ok = CheckOne(level, assets.scene, out, err) && ok;
    return ok;
}

}  // namespace content
