/*
 * Goes through the enemies of a built level and writes a line for each one without a body below
 * its root, carrying on after a fault so that one run lists them all.
 */
#include "content/RagdollCheck.h"

#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/EnemyRefs.h"
#include "game/flow/LevelRefs.h"

namespace content {

bool CheckEnemyRagdolls(engine::Object& levelRoot, const std::string& levelName, std::ostream& err) {
    const auto* refs = levelRoot.GetComponent<game::LevelRefs>();
    // No enemy list means nothing to check, which counts as a pass.
    if (!refs || !refs->enemies) return true;
    bool ok = true;
    for (std::size_t i = 0; i < refs->enemies->size(); ++i) {
        game::EnemyRefs* enemy = (*refs->enemies)[i].Get();
        if (!enemy) continue;
        engine::Object& root = enemy->GetObject();
        bool bone = false;
        // A body on the enemy's root itself is not a bone.
        for (engine::RigidBody* b : root.GetComponentsInChildren<engine::RigidBody>())
            bone = bone || &b->GetObject() != &root;
        if (bone) continue;
        err << levelName << ": enemies[" << i << "] (" << root.Name()
            << "): field \"bones\": no active bone body; its ragdoll has nothing to push at arrest\n";
        ok = false;
    }
    return ok;
}

}  // namespace content
