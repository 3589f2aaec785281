// The course's traps and the bodies lying limp, for a script that steers
// into or around a trap and checks what fell.
#include <algorithm>

#include "app/StateDump.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/EnemyRefs.h"
#include "game/course/TrapRefs.h"
#include "game/flow/LevelRefs.h"
#include "game/flow/LevelsFeature.h"
#include "game/squad/CharacterRefs.h"

namespace app {

namespace {
Json Point(const engine::Vec3& p) {
    return Json::array({p.x, p.y, p.z});
}

// Counts the bodies that physics moves freely: not kinematic and under gravity. Destroyed entries
// are not counted.
template <class Refs>
int DynamicBones(const Refs& refs) {
    return static_cast<int>(
        std::count_if(refs.rigidBodies.begin(), refs.rigidBodies.end(),
                      [](const auto& b) { return b && !b->IsKinematic() && b->UseGravity(); }));
}

template <class Refs>
void AddLimp(engine::Scene& scene, const char* kind, Json& list) {
    for (Refs* refs : scene.FindObjectsOfType<Refs>()) {
        const int bones = DynamicBones(*refs);
        // Besides leaving out whoever is not limp, this ensures that rigidBodies has at least one
        // entry, which front() below requires.
        if (bones == 0) continue;
        // May be null even so, when the first body is gone and a later one was counted; firstBone
        // is then null. "bones" is the full list length, so 11 entries with one destroyed and 8
        // loose give 8 of 11.
        const engine::RigidBody* first = refs->rigidBodies.front().Get();
        list.push_back({{"kind", kind},
                        {"name", refs->GetObject().Name()},
                        {"position", Point(refs->GetObject().Position())},
                        {"firstBone", first ? Point(first->GetObject().Position()) : Json(nullptr)},
                        {"dynamicBones", bones},
                        {"bones", refs->rigidBodies.size()}});
    }
}
}  // namespace

void DumpTraps(engine::Scene& scene, Json& j) {
    const auto* levels = scene.FindObjectOfType<game::LevelsFeature>();
    const game::LevelRefs* level = levels ? levels->currentLevel.Get() : nullptr;
    const engine::Camera* camera = engine::Camera::Main(scene);
    // Written even without a level, as an empty list. Destroyed traps are skipped, so an index
    // here need not match the level's own list; go by name.
    Json traps = Json::array();
    if (level)
        for (const auto& t : level->traps) {
            const game::TrapRefs* trap = t.Get();
            if (!trap) continue;
            const engine::Object& o = trap->GetObject();
            const engine::Vec3 at = o.Position();
            Json screen = nullptr;
            if (camera) {
                const engine::Vec3 s = camera->WorldToScreenPoint(at);
                // A point behind the camera also projects to some x and y, so only a positive
                // depth counts and the rest stay null.
                if (s.z > 0.f) screen = Json::array({s.x, s.y});
            }
            const engine::Animator* animator = trap->animator.Get();
            traps.push_back({{"name", o.Name()},
                             {"position", Point(at)},
                             {"screen", screen},
                             {"active", o.ActiveInHierarchy()},
                             {"animatorOn", animator && animator->IsEnabled()}});
        }
    j["traps"] = traps;
    Json limp = Json::array();
    AddLimp<game::CharacterRefs>(scene, "unit", limp);
    AddLimp<game::EnemyRefs>(scene, "enemy", limp);
    j["ragdolls"] = limp;
}

}  // namespace app
