/*
 * Builds a playable merge board from templates made in code and drives it with pointer events, one
 * frame at a time. The constructor only prepares templates and a scene builder; the objects appear
 * when Start loads the scene. Start then looks up the merge feature and the camera, which most
 * helpers below rely on, so it has to run first. World points become screen points through that
 * camera, go into the input system and are followed by a step. The read-outs then compare what the
 * cells have registered with where the units really stand.
 */
#include "support/BoardWorld.h"

#include <cmath>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshLook.h"
#include "game/battle/EnemyFeature.h"
#include "game/economy/Buttons.h"
#include "game/flow/LevelsManagerLogic.h"
#include "game/flow/ProgressKeys.h"
#include "game/flow/SaveAndLoadDataFeature.h"

namespace testing_support {

namespace {
// Capsule of every unit: from 0.1 above the origin to 1.9, so that a ray
// down from the origin starts outside it and the middle sits 1 unit up.
constexpr float kCapsuleRadius = 0.35f;
constexpr float kCapsuleHeight = 1.8f;
constexpr float kCapsuleBottom = 0.1f;
// Shared by the capsule's centre and the aim point in ScreenOfUnitOn, so a change to the capsule
// moves both: 0.1 + 1.8 * 0.5 = 1.
constexpr float kUnitMiddle = kCapsuleBottom + kCapsuleHeight * 0.5f;
constexpr float kCellThickness = 0.06f;

// Tiers count from 0 but names from 1, so tier 0 becomes "Unit_T1". Both arguments are captured by
// value because the builder can run long after this function has returned.
engine::TemplateRef UnitTemplate(int tier, float groundOffset) {
    return engine::MakeTemplate(
        "Unit_T" + std::to_string(tier + 1), [tier, groundOffset](engine::Object& root) {
            root.SetLayer(engine::PhysicsLayers::kCop);
            root.SetTag("Cop");
            auto& refs = root.AddComponent<game::CharacterRefs>();
            refs.characterType = static_cast<game::EnumCharacterType>(tier);
            refs.health = 100.f;
            refs.groundOffset = groundOffset;
            auto weapon = std::make_shared<game::WeaponSettings>();
            weapon->name = "test";
            refs.weapon = weapon;
            auto& body = root.AddComponent<engine::RigidBody>();
            body.SetKinematic(true);
            refs.rigidBody = &body;
            auto& capsule = root.AddComponent<engine::CapsuleCollider>(kCapsuleRadius, kCapsuleHeight,
                                                                       engine::CapsuleCollider::Direction::Y,
                                                                       engine::Vec3(0.f, kUnitMiddle, 0.f));
            capsule.SetTrigger(true);
            refs.movingCollider = &capsule;
            engine::Object& visible = root.AddChild("Body");
            refs.characterBodyGO = &visible;
            refs.animator = &visible.AddComponent<engine::Animator>();
            for (const char* f : {"IsRunning", "IsFight", "IsGrabbed", "IsFinalDance"})
                refs.animator->DeclareBool(f, false);
            refs.leftHand = &visible.AddChild("LeftHand");
            refs.rightHAnd = &visible.AddChild("RightHand");
            refs.bikePosition = &root.AddChild("BikePosition");
        });
}

engine::TemplateRef LevelTemplate() {
    return engine::MakeTemplate("Level", [](engine::Object& root) {
        auto& refs = root.AddComponent<game::LevelRefs>();
        refs.charactersParent = &root.AddChild("CharactersParent");
        refs.battlePlaceTransform = &root.AddChild("BattlePlace");
    });
}
}  // namespace

game::MergeFieldSettings BoardWorld::DefaultField() {
    game::MergeFieldSettings s;
    // By the ranges in the header this pair limits x and the next one z. The outer cells stand at
    // 1.6, so 2.6 lets a unit go one drop reach past them. The z limit of the drag point ends at
    // 1.6, because the unit stands 1 further on, at 2.6.
    s.verticalBounds = {-2.6f, 2.6f};
    s.horizontalBounds = {-2.6f, 1.6f};
    // A drop on a cell's centre is 1.6 from the nearest neighbour, outside this reach.
    s.maxDistanceForInteraction = 1.f;
    s.charactersLiftingHeight = 0.5f;
    return s;
}

// The three colours must differ, because CellLooks tells the looks apart by colour and reports the
// position in this list.
std::vector<engine::Vec3> BoardWorld::Looks3() {
    return {engine::Vec3(0.8f, 0.8f, 0.8f), engine::Vec3(1.f, 0.9f, 0.2f), engine::Vec3(0.2f, 0.9f, 0.3f)};
}

// The scene builder captures this and reads options.field, options.logic and bodies when the scene
// loads, so changes made before Start still count. The ground offset is different: it is fixed in
// the unit templates here.
BoardWorld::BoardWorld(Options o) : options(o) {
    input = &scene.AddSystem<engine::Input>();
    scene.AddSystem<engine::PhysicsWorld>();
    for (int t = 0; t < game::kTierCount; ++t) bodies.push_back(UnitTemplate(t, options.groundOffset));
    const engine::TemplateRef level = LevelTemplate();
    scene.SetBuildList({[this, level](engine::Scene& s) {
        s.CreateObject("Global").AddComponent<game::SaveAndLoadDataFeature>();

        engine::Object& target = s.CreateObject("SquadTarget");
        engine::Object& squad = s.CreateObject("Characters");
        auto& characters = squad.AddComponent<game::CharactersFeature>();
        characters.squadTarget = &target;
        characters.charactersBodiesSettings.bodiesLevels = bodies;
        squad.AddComponent<game::SpawnCharactersLogic>();

        s.CreateObject("Shop").AddComponent<game::Buttons>();
        s.CreateObject("Enemies").AddComponent<game::EnemyFeature>();

        engine::Object& board = s.CreateObject("MergeBoard");
        auto& cells = board.AddComponent<game::MergeFieldRefs>();
        auto& merge = board.AddComponent<game::MergeFeature>();
        merge.mergeFieldRefs = &cells;
        merge.fieldSettings = options.field;
        // Cells 1.4 wide at a spacing of 1.6 leave a gap of 0.2, so neighbouring boxes don't
        // touch.
        const engine::Vec3 size(kCellSize, kCellThickness, kCellSize);
        for (int i = 0; i < 9; ++i) {
            engine::Object& cell = board.AddChild("Cell_" + std::to_string(i));
            // For cell 5, 5 % 3 - 1 = 1 and 5 / 3 - 1 = 0, which gives x 1.6 and z 0.
            cell.SetLocalPosition({static_cast<float>(i % 3 - 1) * kCellSpacing, 0.f,
                                   static_cast<float>(i / 3 - 1) * kCellSpacing});
            cell.AddComponent<engine::MeshLook>(engine::MeshLook::Shape::Box, Looks3()[0], size);
            // Lowered by half its thickness, the box spans y -0.06 to 0, so its top is level with
            // the cell's origin.
            cell.AddComponent<engine::BoxCollider>(size, engine::Vec3(0.f, -kCellThickness * 0.5f, 0.f));
            cell.AddComponent<game::FieldCellRefs>().materials = Looks3();
        }

        engine::Object& flow = s.CreateObject("Levels");
        auto& levels = flow.AddComponent<game::LevelsFeature>();
        levels.levelsPrefabs = {level};
        flow.AddComponent<game::LevelsManagerLogic>();

        engine::Object& eye = s.CreateObject("MainCamera");
        eye.SetTag("MainCamera");
        eye.SetPosition({0.f, kCameraHeight, 0.f});
        eye.SetEuler({90.f, 0.f, 0.f});
        eye.AddComponent<engine::Camera>();

        content::BuildBoardLogic(s, options.logic);
    }});
}

void BoardWorld::Start(const std::vector<int>& tiers) {
    // An empty saved squad: the board starts empty and the test places units.
    game::keys::GameSaved.Write(store, -1);
    // Both keys have to be in the store before the scene loads, since the level flow takes its
    // progress from there.
    game::keys::CharactersCount.Write(store, 0);
    scene.LoadInitialScene(0);
    // These can only be found now, because the builder creates both objects during the load.
    merge_ = Find<game::MergeFeature>();
    camera_ = engine::Camera::Main(scene);
    // The flow gets two frames to settle in Lobby with the empty squad before units are spawned.
    Step(2);
    // Entries past the ninth are ignored. {0, -1, 2} spawns units on cells 0 and 2, named "u0" and
    // "u2".
    for (std::size_t i = 0; i < tiers.size() && i < 9; ++i) {
        if (tiers[i] < 0) continue;
        Spawner().SpawnCharacter(tiers[i], static_cast<int>(i), true);
        // The name records the starting cell and stays with the unit when it moves, so Occupants
        // can show where each one went.
        if (game::CharacterRefs* unit = UnitOn(static_cast<int>(i)))
            unit->GetObject().SetName("u" + std::to_string(i));
    }
    Step();
}

void BoardWorld::PressOn(int cell) {
    PressAt(ScreenOfUnitOn(cell));
}
void BoardWorld::PressAt(const engine::Vec2& screen) {
    // The event is fed before the step so that this very frame handles it.
    input->FeedPointerDown(screen);
    Step();
}
void BoardWorld::MoveTo(const engine::Vec2& screen) {
    input->FeedPointerMove(screen);
    Step();
}
void BoardWorld::CarryTo(float x, float z) {
    MoveTo(PointerToCarryTo(x, z));
}
void BoardWorld::Release() {
    // The pointer lifts where it already is, so the last MoveTo or CarryTo decides the place of
    // the drop.
    input->FeedPointerUp(input->MousePosition());
    Step();
}

engine::Vec2 BoardWorld::ScreenOf(const engine::Vec3& world) const {
    const engine::Vec3 s = camera_->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// Aims at the unit's actual position, which can differ from its cell's while it is carried. On a
// free cell the aim is 1 unit above the cell itself.
engine::Vec2 BoardWorld::ScreenOfUnitOn(int cell) {
    game::CharacterRefs* unit = UnitOn(cell);
    const engine::Vec3 at = unit ? unit->GetObject().Position() : CellPosition(cell);
    return ScreenOf(at + engine::Vec3(0.f, kUnitMiddle, 0.f));
}

engine::Vec2 BoardWorld::PointerToCarryTo(float x, float z) const {
    // The drag plane's top is at the cells' height, y 0; the carried unit
    // stands 1 unit further along +z than the drag point.
    return ScreenOf({x, 0.f, z - 1.f});
}

// The index must name an existing cell; UnitOn, in contrast, answers null when there is no such
// cell.
engine::Vec3 BoardWorld::CellPosition(int cell) {
    return merge_->Cell(cell)->GetObject().Position();
}

game::CharacterRefs* BoardWorld::UnitOn(int cell) {
    game::FieldCellRefs* c = merge_->Cell(cell);
    return c ? c->currentCharacter.Get() : nullptr;
}

std::vector<std::string> BoardWorld::Occupants() {
    std::vector<std::string> out;
    for (int i = 0; i < merge_->CellCount(); ++i) {
        game::CharacterRefs* unit = UnitOn(i);
        out.push_back(unit ? unit->GetObject().Name() : "-");
    }
    return out;
}

// A cell without a look gives -1, just like one whose colour is not in Looks3.
std::vector<int> BoardWorld::CellLooks() {
    std::vector<int> out;
    const auto looks = Looks3();
    for (int i = 0; i < merge_->CellCount(); ++i) {
        const engine::MeshLook* look = merge_->Cell(i)->meshRnd.Get();
        int index = -1;
        for (std::size_t k = 0; look && k < looks.size(); ++k)
            if (look->colour == looks[k]) index = static_cast<int>(k);
        out.push_back(index);
    }
    return out;
}

// Cells are compared by address, so the answer is the board index of that very object.
int BoardWorld::CurrentCellIndex() {
    const game::FieldCellRefs* current = merge_->currentCell.Get();
    for (int i = 0; i < merge_->CellCount(); ++i)
        if (current && merge_->Cell(i) == current) return i;
    return -1;
}

::testing::AssertionResult BoardWorld::UnitsStandOnTheirCells() {
    // Misplaced units are gathered over the whole board, so one failure message names them all.
    std::ostringstream faults;
    for (int i = 0; i < merge_->CellCount(); ++i) {
        game::CharacterRefs* unit = UnitOn(i);
        if (!unit) continue;
        // The offset comes from the unit itself: with 0.1, a unit on cell 8 belongs at (1.6, 0.1,
        // 1.6).
        const engine::Vec3 want = CellPosition(i) + engine::Vec3(0.f, unit->groundOffset, 0.f);
        const engine::Vec3 at = unit->GetObject().Position();
        // The small tolerance absorbs float rounding from moves and sums.
        if (engine::math::Distance(want, at) > 1e-4f)
            faults << unit->GetObject().Name() << " of cell " << i << " stands at (" << at.x << ", " << at.y
                   << ", " << at.z << "); ";
    }
    if (faults.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.str();
}

}  // namespace testing_support
