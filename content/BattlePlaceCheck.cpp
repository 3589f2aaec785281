/*
 * Tests a built level's battle place in three ways: ground under each spot, the trigger's distance
 * from the spots, and their position in the fight camera's frame. Spots gathers the points once,
 * and CheckBattlePlace passes them to OnGround and InShot. After the opening guard a failure
 * clears ok without stopping, so one run can report several problems.
 */
#include "content/BattlePlaceCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/BattleGround.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/EnemyRefs.h"
#include "game/battle/FightTriggerCatcher.h"
#include "game/flow/LevelRefs.h"

namespace content {

namespace {
constexpr int kFightCamera = 2;
constexpr float kHeadHeight = 2.f;
constexpr float kEdge = 0.05f;       // share of the frame kept clear
constexpr float kTriggerGap = 0.5f;  // world units between the trigger and the nearest place

struct Spot {
    std::string what;
    engine::Vec3 at;
};

std::string Where(const engine::Vec3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

std::vector<Spot> Spots(const game::LevelRefs& refs) {
    std::vector<Spot> out;
    const std::vector<engine::Vec3> grid = BattleGridPoints(refs.battlePlaceTransform->Position());
    for (std::size_t k = 0; k < grid.size(); ++k) out.push_back({"grid point " + std::to_string(k), grid[k]});
    // Null enemies are skipped but i still advances, so names and grid places keep the enemy's
    // index in the list. A melee enemy at index 1 gets grid[1] moved 2 toward -z; an index past
    // the grid's end gets no such place.
    for (std::size_t i = 0; i < refs.enemies->size(); ++i) {
        const game::EnemyRefs* enemy = (*refs.enemies)[i].Get();
        if (!enemy) continue;
        out.push_back({"enemy " + std::to_string(i), enemy->GetObject().Position()});
        if (enemy->weapon && enemy->weapon->weaponType == game::EnumWeaponType::Melee && i < grid.size())
            out.push_back({"enemy " + std::to_string(i) + "'s place", grid[i] - engine::Vec3(0.f, 0.f, 2.f)});
    }
    return out;
}

// The ray starts 2 above the spot and runs 4 down, so for a spot at y 1 ground from y 3 to y -1
// counts. A scene without a PhysicsWorld gives false.
bool OnGround(engine::Scene& scene, const engine::Vec3& p) {
    auto* physics = scene.GetSystem<engine::PhysicsWorld>();
    engine::RaycastHit hit;
    return physics && physics->Raycast(p + engine::Vec3(0.f, 2.f, 0.f), {0.f, -1.f, 0.f}, 4.f,
                                       engine::PhysicsLayers::MaskOf(engine::PhysicsLayers::kGround), hit);
}

bool InShot(const engine::Camera& camera, const engine::Vec3& p) {
    const engine::Vec3 s = camera.WorldToScreenPoint(p);
    const float w = static_cast<float>(camera.PixelWidth()), h = static_cast<float>(camera.PixelHeight());
    // z must be positive because a point behind the camera can still project to an x and y inside
    // the frame. At a width of 1000 the accepted x runs from 50 to 950.
    return s.z > 0.f && s.x >= w * kEdge && s.x <= w * (1.f - kEdge) && s.y >= h * kEdge &&
           s.y <= h * (1.f - kEdge);
}
}  // namespace

bool CheckBattlePlace(engine::Scene& scene, engine::Object& level, const std::string& name,
                      const SceneLayout& layout, std::ostream& err) {
    const auto* refs = level.GetComponent<game::LevelRefs>();
    auto* catcher = level.GetComponentInChildren<game::FightTriggerCatcher>();
    const auto* box = catcher ? catcher->GetObject().GetComponent<engine::BoxCollider>() : nullptr;
    if (!refs || !refs->battlePlaceTransform || !box) {
        err << name << ": the battle place has no trigger volume\n";
        return false;
    }
    bool ok = true;
    const std::vector<Spot> spots = Spots(*refs);
    const engine::Object& trigger = box->GetObject();
    const float triggerZ = trigger.TransformPoint(box->Center()).z;
    const float triggerNear = triggerZ - box->Size().z * 0.5f;
    float farthestPlace = -1e30f;
    for (const Spot& s : spots) {
        farthestPlace = std::max(farthestPlace, s.at.z);
        if (!OnGround(scene, s.at)) {
            err << name << ": " << s.what << " at " << Where(s.at) << " has no ground under it\n";
            ok = false;
        }
    }
    // The squad's side is toward larger z. A trigger centred at z 20 and 2 deep has its near face
    // at 19: with the farthest place at 18 the limit is 18.5 and it passes, at 18.6 the limit is
    // 19.1 and it fails.
    if (triggerNear < farthestPlace + kTriggerGap) {
        err << name << ": the battle trigger reaches z " << triggerNear << ", within " << kTriggerGap
            << " of a fighter's place at z " << farthestPlace << " (it must lie on the squad's side)\n";
        ok = false;
    }
    // Without entry 2 in both camera lists there is no shot to test, and the ground and trigger
    // results stand alone.
    if (static_cast<int>(layout.cameraFollow.size()) <= kFightCamera ||
        static_cast<int>(layout.cameraPoses.size()) <= kFightCamera)
        return ok;
    const engine::Vec3 place = refs->battlePlaceTransform->Position();
    const engine::Vec3 squadMiddle{0.f, place.y, (triggerZ + place.z) * 0.5f};
    engine::Object& eye = scene.CreateObject("FightShotCheck");
    eye.SetPositionAndRotation(squadMiddle + layout.cameraFollow[kFightCamera].offset,
                               engine::math::Euler(layout.cameraPoses[kFightCamera].euler));
    auto& camera = eye.AddComponent<engine::Camera>();
    // Each spot is tested at its foot, then 2 units higher. The break leaves just the inner loop,
    // so a spot gives at most one line and the remaining spots are still tested.
    for (const Spot& s : spots)
        for (const engine::Vec3& p : {s.at, s.at + engine::Vec3(0.f, kHeadHeight, 0.f)})
            if (!InShot(camera, p)) {
                err << name << ": " << s.what << " at " << Where(p)
                    << " is outside the portrait fight shot\n";
                ok = false;
                break;
            }
    scene.Destroy(eye);
    return ok;
}

}  // namespace content
