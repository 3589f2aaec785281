/*
 * Adds the run and bonus objects to the scene and limits what the bonus layer collides with, all
 * inside one build call.
 */
#include "content/RunSceneBuilder.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/course/BonusFeature.h"
#include "game/course/BonusLogic.h"
#include "game/squad/CharactersRunningLogic.h"

namespace content {

void BuildRunAndBonuses(engine::Scene& scene) {
    scene.BeginBuild();
    engine::Object& running = scene.CreateObject("CharactersRunning");
    running.SetPosition(engine::Vec3(0.f));
    running.AddComponent<game::CharactersRunningLogic>();

    engine::Object& bonus = scene.CreateObject("Bonus");
    bonus.AddComponent<game::BonusFeature>();
    bonus.AddComponent<game::BonusLogic>();

    if (auto* physics = scene.GetSystem<engine::PhysicsWorld>()) {
        using L = engine::PhysicsLayers;
        // The last argument is true for "ignore": each pair with kBonus is switched off except the
        // one with kCop, which is explicitly kept on.
        for (int layer = 0; layer < L::kCount; ++layer)
            physics->IgnoreLayerCollision(L::kBonus, layer, layer != L::kCop);
    }
    scene.EndBuild();
}

}  // namespace content
