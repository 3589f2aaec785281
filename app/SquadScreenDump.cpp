/*
 * Finds where the squad stands on the screen, in pixels. SquadOnScreen walks the roster, projects
 * each unit's press point, then bounds the eight projected corners of its movement volume;
 * DumpSquadScreen writes that list to the state dump. BoardFeature is a separate lookup of the
 * merge board.
 */
#include "app/SquadScreenDump.h"

#include <algorithm>

#include "app/DragCellRun.h"
#include "app/StateDump.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/board/MergeFeature.h"
#include "game/squad/CharacterRefs.h"
#include "game/squad/CharactersFeature.h"

namespace app {

namespace {
// The box a unit's upright movement volume fills in the world.
void VolumeBox(const game::CharacterRefs& unit, engine::Vec3& lo, engine::Vec3& hi) {
    const engine::Object& o = unit.GetObject();
    // Without a capsule these unscaled values stand: a box 0.7 wide and 1.8 high, rising from the
    // unit's position.
    float radius = 0.35f, height = 1.8f;
    engine::Vec3 centre = o.Position() + engine::Vec3(0.f, height * 0.5f, 0.f);
    if (const engine::CapsuleCollider* c =
            dynamic_cast<const engine::CapsuleCollider*>(unit.movingCollider.Get())) {
        const engine::Vec3 scale = o.LossyScale();
        radius = c->Radius() * std::max(scale.x, scale.z);
        // A capsule cannot be lower than its two round ends: at scale 1, radius 0.5 and height 0.6
        // give a height of 1.
        height = std::max(c->Height() * scale.y, 2.f * radius);
        centre = o.TransformPoint(c->Center());
    }
    lo = centre - engine::Vec3(radius, height * 0.5f, radius);
    hi = centre + engine::Vec3(radius, height * 0.5f, radius);
}
}  // namespace

std::vector<UnitOnScreen> SquadOnScreen(engine::Scene& scene, const engine::Camera& camera) {
    std::vector<UnitOnScreen> out;
    auto* squad = scene.FindObjectOfType<game::CharactersFeature>();
    if (!squad) return out;
    for (const auto& weak : squad->characters) {
        const game::CharacterRefs* unit = weak.Get();
        // Units that are gone are skipped, not written as null, so indexes here can differ from
        // those of the run section's units.
        if (!unit) continue;
        UnitOnScreen s;
        const engine::Vec3 p = camera.WorldToScreenPoint(DragCellRun::PressPoint(unit->GetObject()));
        s.point = {p.x, p.y};
        engine::Vec3 lo, hi;
        VolumeBox(*unit, lo, hi);
        // Inverted extremes, so that the first corner sets both ends.
        s.boxMin = engine::Vec2(1e30f);
        s.boxMax = engine::Vec2(-1e30f);
        s.inFront = true;
        for (int k = 0; k < 8; ++k) {
            // Each bit of k picks one axis: k = 5 takes hi.x, lo.y and hi.z.
            const engine::Vec3 corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
            const engine::Vec3 q = camera.WorldToScreenPoint(corner);
            // One corner at or before the near plane clears the flag, yet its pixels still widen
            // the box, so read inFront before using the box.
            if (q.z <= camera.nearClipPlane) s.inFront = false;
            s.boxMin = glm::min(s.boxMin, engine::Vec2(q.x, q.y));
            s.boxMax = glm::max(s.boxMax, engine::Vec2(q.x, q.y));
        }
        out.push_back(s);
    }
    return out;
}

// Falls back to the object's name when the search by type finds nothing; a component marked for
// destruction counts as absent.
game::MergeFeature* BoardFeature(engine::Scene& scene) {
    if (auto* merge = scene.FindObjectOfType<game::MergeFeature>()) return merge;
    engine::Object* board = scene.FindObject("MergeBoard", true);
    auto* merge = board ? board->GetComponent<game::MergeFeature>() : nullptr;
    return merge && !merge->IsMarkedForDestroy() ? merge : nullptr;
}

void DumpSquadScreen(engine::Scene& scene, Json& j) {
    engine::Camera* camera = engine::Camera::Main(scene);
    if (!camera || !scene.FindObjectOfType<game::CharactersFeature>()) return;
    // Per roster unit: its press point and the box around it, pixels.
    Json list = Json::array();
    for (const UnitOnScreen& s : SquadOnScreen(scene, *camera))
        list.push_back({{"point", {s.point.x, s.point.y}},
                        {"box", {s.boxMin.x, s.boxMin.y, s.boxMax.x, s.boxMax.y}},
                        {"inFront", s.inFront}});
    j["squadScreen"] = list;
}

}  // namespace app
