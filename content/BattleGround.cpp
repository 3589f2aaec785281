/*
 * Turns the points where fighters stand into one flat box of ground. The points are enclosed in x
 * and z, widened by a margin and flattened to the battle place's height. The slab is then built
 * from that area alone, with a solid box and a separate visible one.
 */
#include "content/BattleGround.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/MeshLook.h"
#include "game/battle/LevelBattlePositionLogic.h"

namespace content {

namespace {
constexpr float kMargin = 1.5f;
constexpr float kDepth = 0.5f;
// Above the road and its edge lines (their tops at 0 and 0.015).
constexpr float kLookLift = 0.03f;
const engine::Vec3 kPaving{0x6B / 255.f, 0x72 / 255.f, 0x80 / 255.f};
}  // namespace

std::vector<engine::Vec3> BattleGridPoints(const engine::Vec3& battlePlace) {
    using Grid = game::LevelBattlePositionLogic;
    std::vector<engine::Vec3> out;
    // Columns run fastest, so column c of row r lands at index r * kColumns + c; callers relying
    // on queue order need this nesting.
    for (int r = 0; r < Grid::kRows; ++r)
        for (int c = 0; c < Grid::kColumns; ++c) out.push_back(Grid::GridPoint(battlePlace, c, r));
    return out;
}

BattleGroundArea BattleGroundAreaOf(const engine::Vec3& battlePlace,
                                    const std::vector<engine::Vec3>& standPoints) {
    std::vector<engine::Vec3> points = BattleGridPoints(battlePlace);
    points.insert(points.end(), standPoints.begin(), standPoints.end());
    // Starts from a real point, so the origin is not pulled into the area; the grid supplies one
    // even when standPoints is empty.
    BattleGroundArea area{points.front(), points.front()};
    for (const auto& p : points) {
        area.lo = glm::min(area.lo, p);
        area.hi = glm::max(area.hi, p);
    }
    area.lo -= engine::Vec3(kMargin, 0.f, kMargin);
    area.hi += engine::Vec3(kMargin, 0.f, kMargin);
    // Heights of the stand points are dropped here: they widen the slab but never raise it.
    area.lo.y = area.hi.y = battlePlace.y;
    return area;
}

void BuildBattleGround(engine::Object& level, const BattleGroundArea& area) {
    const engine::Vec3 &lo = area.lo, &hi = area.hi;
    engine::Object& ground = level.AddChild("BattleGround");
    ground.SetLayer(engine::PhysicsLayers::kGround);
    const engine::Vec3 size{hi.x - lo.x, kDepth, hi.z - lo.z};
    // With hi.y at 0 the centre lies at -0.25, so the 0.5 deep box has its top at 0.
    ground.SetLocalPosition({(lo.x + hi.x) * 0.5f, hi.y - kDepth * 0.5f, (lo.z + hi.z) * 0.5f});
    ground.AddComponent<engine::BoxCollider>(size);
    engine::Object& look = ground.AddChild("Paving");
    look.SetLocalPosition({0.f, kLookLift, 0.f});
    look.AddComponent<engine::MeshLook>(engine::MeshLook::Shape::Box, kPaving, size);
}

}  // namespace content
