/*
 * Turns one level's JSON into a reusable template, in two stages. Loading reads and checks the
 * file into a plain LevelData, resolving template names to prefabs on the way, so bad content
 * fails there with the file, entry and field named. Building runs later, on the template's own
 * copy of that data: it lays the road, the grass and the ground colliders, places the prefabs and
 * fills LevelRefs. Positions in LevelData are relative to the level root.
 */
#include "content/LevelTemplateBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/BattleGround.h"
#include "content/JsonReader.h"
#include "content/NamedLookup.h"
#include "content/SquadMarker.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshLook.h"
#include "game/battle/EnemyArrestVagonRef.h"
#include "game/battle/FightTriggerCatcher.h"
#include "game/course/BonusRefs.h"
#include "game/course/TrapRefs.h"
#include "game/flow/LevelRefs.h"
#include "game/squad/CharactersParentBounder.h"
#include "game/squad/SquadLimits.h"

namespace content {

namespace {
// Bounds the list index of a melee enemy. The error text of that check spells out 24 on its own,
// so the two change together.
constexpr int kBattleGridPoints = 24;
// An upper bound, not an exact length: BuildCourse shortens the pieces so that a whole number of
// them fills the course.
constexpr float kSegment = 20.f;     // length of one piece of road
// Shared by the looks and the collider, so that visible grass has floor under it.
constexpr float kGrassWidth = 20.f;  // on each side of the road
constexpr float kRoadDepth = 0.5f;   // below the road's top, at y 0
// Ground behind the origin: under the board and in view until the run view
// has left it behind.
constexpr float kBehindStart = 24.f;
constexpr float kPastEnd = 12.f;  // ground beyond the course's end

// Colour bytes scaled to 0..1: 0x5B is 91, which gives about 0.357.
const engine::Vec3 kRoad{0x5B / 255.f, 0x62 / 255.f, 0x70 / 255.f};
const engine::Vec3 kEdge{0xF2 / 255.f, 0xF2 / 255.f, 0xF2 / 255.f};
const engine::Vec3 kGrass{0x8B / 255.f, 0xD4 / 255.f, 0x6E / 255.f};

// One entry of a level's list, with its template name already resolved.
struct Placement {
    engine::TemplateRef prefab;
    engine::Vec3 position{0.f};
    engine::Vec3 euler{0.f};
};

// What BuildLevel needs, free of JSON. length runs along -z and width across x, centred on x 0.
// The order of enemies matters: StandPoints pairs each index with a grid point.
struct LevelData {
    float length = 0.f, width = 0.f;
    engine::Vec3 squadStart{0.f};
    engine::Vec3 battlePlace{0.f}, triggerSize{1.f}, triggerCenter{0.f};
    std::vector<Placement> traps, bonuses, props, enemies, wagons;
};

// Builds the prefab into a new child of group. The pose is set after the prefab's build, so the
// level's position and euler replace whatever the build gave its root, while a scale set there
// stays.
engine::Object& Place(engine::Object& group, const Placement& p) {
    engine::Object& o = group.AddChild(p.prefab->name);
    p.prefab->build(o);
    o.SetLocalPosition(p.position);
    o.SetLocalEuler(p.euler);
    return o;
}

// The course's ground collider, level with the road: the road and the grass
// beside it (where a unit that steps off the road walks on), as few boxes as
// cover it with no edge across the road (a body lying across two boxes meets
// their edge). A battle floor level with the road takes its own place: two
// coplanar floors would double every contact there.
void BuildCourseGround(engine::Object& course, const LevelData& d, float from, float to,
                       const BattleGroundArea& battle) {
    engine::Object& g = course.AddChild("CourseGround");
    g.SetLayer(engine::PhysicsLayers::kGround);
    const float half = d.width * 0.5f + kGrassWidth;
    // x from x0 to x1, z from zNear down to zFar (the course runs toward -z).
    auto box = [&](float x0, float x1, float zNear, float zFar) {
        // Drops empty pieces, which arise when the battle floor reaches the edge of the course
        // ground.
        if (x1 - x0 <= 0.f || zNear - zFar <= 0.f) return;
        g.AddComponent<engine::BoxCollider>(
            engine::Vec3(x1 - x0, kRoadDepth, zNear - zFar),
            engine::Vec3((x0 + x1) * 0.5f, -kRoadDepth * 0.5f, (zNear + zFar) * 0.5f));
    };
    // The battle floor clipped to the course ground. With width 10 and length 100 the ground spans
    // x -25..25 and z 24..-112, so a floor over x -3..13 and z -90..-110 stays whole.
    const float x0 = std::max(-half, battle.lo.x), x1 = std::min(half, battle.hi.x);
    const float zNear = std::min(from, battle.hi.z), zFar = std::max(to, battle.lo.z);
    // A floor at another height, or one that misses the ground, leaves nothing to cut out: one box
    // covers it all.
    if (battle.lo.y != 0.f || x1 <= x0 || zNear <= zFar) return box(-half, half, from, to);
    // Four boxes frame the gap. For the floor above: full width over z 24..-90 and -110..-112,
    // then x -25..-3 and 13..25 beside it.
    box(-half, half, from, zNear);
    box(-half, half, zFar, to);
    box(-half, x0, zNear, zFar);
    box(x1, half, zNear, zFar);
}

void BuildCourse(engine::Object& course, const LevelData& d, const BattleGroundArea& battle) {
    const float from = kBehindStart, to = -(d.length + kPastEnd);
    BuildCourseGround(course, d, from, to, battle);
    // Rounding up keeps a piece no longer than kSegment. Length 100 gives a span of 24 + 112 =
    // 136, and 136 / 20 = 6.8 becomes 7 pieces of about 19.43. The loader's minimum length of 20
    // makes the span at least 56, so the division by segments is never by 0.
    const int segments = static_cast<int>(std::ceil((from - to) / kSegment));
    const float step = (from - to) / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        engine::Object& g = course.AddChild("Ground_" + std::to_string(i));
        // The half step is there because a piece is placed by its middle: the first of those 7 is
        // centred at z 24 - 9.71 = 14.29.
        g.SetLocalPosition({0.f, -kRoadDepth * 0.5f, from - step * (static_cast<float>(i) + 0.5f)});
        const engine::Vec3 size{d.width, kRoadDepth, step};
        g.AddComponent<engine::MeshLook>(engine::MeshLook::Shape::Box, kRoad, size);
        for (float side : {-1.f, 1.f}) {
            engine::Object& edge = g.AddChild("EdgeLine");
            // Relative to the piece's middle at y -0.25, so the line's centre is at 0.01 and its
            // underside at 0.005, just clear of the road; faces at the same height would flicker.
            edge.SetLocalPosition({side * (d.width * 0.5f - 0.15f), 0.26f, 0.f});
            edge.AddComponent<engine::MeshLook>(engine::MeshLook::Shape::Box, kEdge,
                                                engine::Vec3(0.15f, 0.01f, step));
            engine::Object& grass = g.AddChild("Grass");
            // This puts the centre at y -0.05; half the thickness of 0.1 brings the top to 0,
            // level with the road and the collider.
            grass.SetLocalPosition({side * (d.width * 0.5f + kGrassWidth * 0.5f), 0.2f, 0.f});
            grass.AddComponent<engine::MeshLook>(engine::MeshLook::Shape::Box, kGrass,
                                                 engine::Vec3(kGrassWidth, 0.1f, step));
        }
    }
}

// Where fighters stand or walk at the battle place besides the grid: the
// enemies, the melee enemies' places in front of the grid, the wagons.
std::vector<engine::Vec3> StandPoints(const LevelData& d) {
    std::vector<engine::Vec3> out;
    const std::vector<engine::Vec3> grid = BattleGridPoints(d.battlePlace);
    for (std::size_t i = 0; i < d.enemies.size(); ++i) {
        out.push_back(d.enemies[i].position);
        // Done for melee and other enemies alike, as LevelData doesn't keep the kind. Enemies
        // beyond the grid's points add just their own position.
        if (i < grid.size()) out.push_back(grid[i] - engine::Vec3(0.f, 0.f, 2.f));
    }
    for (const auto& w : d.wagons) out.push_back(w.position);
    return out;
}

// Adds LevelRefs first and fills it as the groups are built. Its lists keep the file's order;
// props get no reference.
void BuildLevel(engine::Object& root, const LevelData& d) {
    auto& refs = root.AddComponent<game::LevelRefs>();
    // Needed before the course, whose collider leaves a gap for this area. BuildBattleGround gets
    // the same value below; two differing areas could leave a hole or a doubled floor.
    const BattleGroundArea battleGround = BattleGroundAreaOf(d.battlePlace, StandPoints(d));
    BuildCourse(root.AddChild("Course"), d, battleGround);

    engine::Object& parent = root.AddChild("CharactersParent");
    parent.SetLocalPosition(d.squadStart);
    auto& body = parent.AddComponent<engine::RigidBody>();
    // Kinematic and without gravity, so the simulation neither pushes nor drops the squad's
    // parent.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    parent.AddComponent<game::CharactersParentBounder>();
    refs.charactersParent = &parent;
    AddSquadMarker(parent);

    engine::Object& traps = root.AddChild("Traps");
    for (const auto& p : d.traps) refs.traps.emplace_back(Place(traps, p).GetComponent<game::TrapRefs>());
    engine::Object& bonuses = root.AddChild("Bonuses");
    for (const auto& p : d.bonuses)
        refs.bonuses.emplace_back(Place(bonuses, p).GetComponent<game::BonusRefs>());
    engine::Object& props = root.AddChild("Props");
    for (const auto& p : d.props) Place(props, p);

    engine::Object& battle = root.AddChild("BattlePlace");
    battle.SetLocalPosition(d.battlePlace);
    engine::Object& trigger = battle.AddChild("FightTrigger");
    trigger.AddComponent<engine::BoxCollider>(d.triggerSize, d.triggerCenter).SetTrigger(true);
    trigger.AddComponent<game::FightTriggerCatcher>();
    refs.battlePlaceTransform = &battle;
    BuildBattleGround(root, battleGround);

    engine::Object& enemies = root.AddChild("Enemies");
    for (const auto& p : d.enemies)
        refs.enemies->emplace_back(Place(enemies, p).GetComponent<game::EnemyRefs>());
    engine::Object& wagons = root.AddChild("ArrestVagons");
    for (const auto& p : d.wagons)
        refs.arrestVagons.emplace_back(Place(wagons, p).GetComponent<game::EnemyArrestVagonRef>());
}

// Reads the lists of placements, which share one schema. It keeps references, so the level's
// reader and LevelData must outlive it, and length and width must be set before the first Read,
// because OnCourse looks them up through d_.
class PlacementReader {
public:
    PlacementReader(JsonReader& level, const LevelData& d) : level_(level), d_(d) {}

    // Reads list field; resolve turns a template name into the prefab (or fails).
    template <class Resolve>
    std::vector<Placement> Read(const std::string& field, Resolve&& resolve) {
        std::vector<Placement> out;
        const Json* arr = level_.OptArray(field);
        // A missing list counts as an empty one.
        if (!arr) return out;
        for (std::size_t i = 0; i < arr->size(); ++i) {
            JsonReader r((*arr)[i], level_.File(),
                         level_.Entry() + "." + field + "[" + std::to_string(i) + "]");
            Placement p;
            const std::string name = r.String("template");
            // out.size() equals i here, since a bad entry throws instead of being skipped, so
            // resolvers can use it as the list index.
            p.prefab = resolve(r, name, out.size());
            p.position = r.Vec3("position");
            p.euler = r.OptVec3("euler").value_or(engine::Vec3(0.f));
            r.Done();
            if (!OnCourse(p.position))
                r.Fail("position", Json::array({p.position.x, p.position.y, p.position.z}),
                       "off the course (z from 0 to -courseLength, x within courseWidth / 2)");
            out.push_back(std::move(p));
        }
        return out;
    }
    // Both ends and both sides are included, and height is ignored. With length 100 and width 10,
    // [5, 3, -100] passes and [5.1, 0, -50] fails.
    bool OnCourse(const engine::Vec3& p) const {
        return p.z <= 0.f && p.z >= -d_.length && std::fabs(p.x) <= d_.width * 0.5f;
    }

private:
    JsonReader& level_;
    const LevelData& d_;
};
}  // namespace

engine::TemplateRef LoadLevelTemplate(const std::string& path, const std::string& displayName,
                                      const std::string& name, const LevelCatalogue& catalogue,
                                      LevelSummary* summary) {
    // Kept in a named local because the readers refer into it instead of copying.
    const Json doc = LoadJsonFile(path, displayName);
    JsonReader r(doc, displayName, name);
    LevelData d;
    LevelSummary s;
    s.difficulty = r.Int("difficulty", 1, 10);
    d.length = r.Float("courseLength", 20.f, 2000.f);
    d.width = r.Float("courseWidth", 4.f, 100.f);
    d.squadStart = r.OptVec3("squadStart").value_or(engine::Vec3(0.f));
    {
        JsonReader b(r.Object("battlePlace"), displayName, name + ".battlePlace");
        d.battlePlace = b.Vec3("position");
        d.triggerSize = b.Vec3("triggerSize");
        d.triggerCenter = b.OptVec3("triggerCenter").value_or(engine::Vec3(0.f));
        b.Done();
    }
    PlacementReader places(r, d);
    // The grid spreads from the battle place toward +x and +z: its middle
    // is what must lie on the road.
    if (!places.OnCourse(d.battlePlace + engine::Vec3(5.f, 0.f, 3.f)))
        throw AssetError(displayName, name + ".battlePlace", "position",
                         Json::array({d.battlePlace.x, d.battlePlace.y, d.battlePlace.z}).dump(),
                         "the battle grid's middle (position + [5, 0, 3]) is off the course");

    d.traps = places.Read("traps", [&](JsonReader& e, const std::string& n, std::size_t) {
        return LookupNamed(catalogue.traps, e, "template", n, "traps.json");
    });
    d.bonuses = places.Read("bonuses", [&](JsonReader& e, const std::string& n, std::size_t) {
        const BonusAsset& b = LookupNamed(catalogue.bonuses, e, "template", n, "bonuses.json");
        // Summed while reading, so the error points at the entry that crosses the limit.
        s.bonusUnits += b.unitsCount;
        if (s.bonusUnits > game::kMostBonusUnitsPerLevel)
            e.Fail("template", Json(n),
                   "the level's bonuses would add " + std::to_string(s.bonusUnits) + " units, more than " +
                       std::to_string(game::kMostBonusUnitsPerLevel));
        return b.prefab;
    });
    d.props = places.Read("props", [&](JsonReader& e, const std::string& n, std::size_t) {
        return LookupNamed(catalogue.props.barrels, e, "template", n, "props.json barrels");
    });
    d.enemies = places.Read("enemies", [&](JsonReader& e, const std::string& n, std::size_t index) {
        const EnemyAsset& a = LookupNamed(catalogue.enemies, e, "template", n, "enemies.json");
        // index counts from 0, so 23 is the last one open to a melee enemy; other enemies may come
        // later.
        if (a.melee && index >= static_cast<std::size_t>(kBattleGridPoints))
            e.Fail("template", Json(n),
                   "a melee enemy needs a battle-grid point; list it among the first 24");
        return a.prefab;
    });
    d.wagons = places.Read("arrestVagons", [&](JsonReader& e, const std::string& n, std::size_t) {
        return LookupNamed(catalogue.props.wagons, e, "template", n, "props.json wagons");
    });
    // Catches a missing list too, as Read returns an empty vector for both.
    if (d.enemies.empty()) r.Fail("enemies", Json::array(), "a level needs at least one enemy");
    // Has to follow all the reads: a field counts as known only once an accessor has asked for it.
    r.Done();

    s.courseLength = d.length;
    s.enemies = static_cast<int>(d.enemies.size());
    s.traps = static_cast<int>(d.traps.size());
    s.bonuses = static_cast<int>(d.bonuses.size());
    // Reached only when the checks above have passed; a failed load leaves the caller's summary
    // untouched.
    if (summary) *summary = s;
    // d is captured by value because the build runs after this function has returned and its
    // locals are gone.
    return engine::MakeTemplate("Level_" + name, [d](engine::Object& root) { BuildLevel(root, d); });
}

}  // namespace content
