#include "content/TrapsLogicBuilder.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/course/TrapLogic.h"
#include "game/course/TrapsFeature.h"
#include "game/squad/EnemyRagdollEnablerLogic.h"
#include "game/squad/RagdollEnablerLogic.h"

namespace content {

void BuildTrapsAndRagdolls(engine::Scene& scene) {
    scene.BeginBuild();
    engine::Object& traps = scene.CreateObject("Traps");
    traps.AddComponent<game::TrapsFeature>();
    traps.AddComponent<game::TrapLogic>();

    engine::Object& ragdolls = scene.CreateObject("Ragdolls");
    ragdolls.AddComponent<game::RagdollEnablerLogic>();
    ragdolls.AddComponent<game::EnemyRagdollEnablerLogic>();
    // Limbs land on the ground, on each other and on the traps, but never
    // shove a living fighter's movement volume.
    if (auto* physics = scene.GetSystem<engine::PhysicsWorld>()) {
        using L = engine::PhysicsLayers;
        physics->IgnoreLayerCollision(L::kRagdoll, L::kCop, true);
        physics->IgnoreLayerCollision(L::kRagdoll, L::kEnemy, true);
    }
    scene.EndBuild();
}

}  // namespace content
