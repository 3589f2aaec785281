// The run's and the bonuses' sections of the state dump.
#include "app/StateDump.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "game/course/BonusRefs.h"
#include "game/squad/CharactersFeature.h"
#include "game/squad/CharactersRunningLogic.h"

namespace app {

namespace {
Json Point(const engine::Vec3& p) {
    return {p.x, p.y, p.z};
}
// A missing object becomes JSON null, so the key is present either way.
Json PointOf(const engine::Object* o) {
    return o ? Point(o->Position()) : Json(nullptr);
}
// Declared ahead because DumpRun calls it before its definition; the unnamed namespace reopened
// below is the same one, so both name one function.
void DumpSquadRun(const game::CharactersRunningLogic& running, const game::CharactersFeature& characters,
                  Json& j);
void DumpBonuses(engine::Scene& scene, Json& j) {
    // The pickups still on the course, in scene order.
    Json list = Json::array();
    for (const game::BonusRefs* bonus : scene.FindObjectsOfType<game::BonusRefs>())
        list.push_back({{"name", bonus->GetObject().Name()},
                        {"unitsCount", bonus->unitsCount},
                        {"position", Point(bonus->GetObject().Position())}});
    // Written even with no pickups left, as an empty array.
    j["bonuses"] = list;
}
}  // namespace

// The run section needs both the running logic and the roster; without either the "run" key is
// absent, while the bonuses are still written.
void DumpRun(engine::Scene& scene, Json& j) {
    auto* running = scene.FindObjectOfType<game::CharactersRunningLogic>();
    auto* characters = scene.FindObjectOfType<game::CharactersFeature>();
    if (running && characters) DumpSquadRun(*running, *characters, j);
    DumpBonuses(scene, j);
}

namespace {
void DumpSquadRun(const game::CharactersRunningLogic& running, const game::CharactersFeature& characters,
                  Json& j) {
    Json run;
    run["isRunningActivate"] = running.isRunningActivate;
    run["squadParent"] = PointOf(characters.squadParentTransform.Get());
    run["squadTarget"] = PointOf(characters.squadTarget.Get());
    // Per unit of the roster, in roster order (null for one that is gone).
    Json units = Json::array();
    for (const auto& unit : characters.characters) {
        // The null keeps each index equal to the roster's: three units with the second gone give
        // unit, null, unit.
        if (!unit) {
            units.push_back(nullptr);
            continue;
        }
        const engine::Animator* animator = unit->animator.Get();
        const engine::RigidBody* body = unit->rigidBody.Get();
        // IsRunning is false both for a unit without an animator and for one whose flag is off. A
        // missing body, by contrast, shows as a null kinematic.
        units.push_back({{"position", Point(unit->GetObject().Position())},
                         {"IsRunning", animator && animator->GetBool("IsRunning")},
                         {"kinematic", body ? Json(body->IsKinematic()) : Json(nullptr)}});
    }
    run["units"] = units;
    j["run"] = run;
}
}  // namespace

}  // namespace app
