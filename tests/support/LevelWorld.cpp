/*
 * Sets up a small scene in which the level flow and spawning run on plain templates, and reads the
 * result back as lists of tiers. The constructor fills the template lists and registers a builder,
 * but no scene object exists until Start. The builder reads the public lists at that moment, so a
 * test can change defaultSquad, levels or bodies after construction. A saved squad likewise has to
 * be written before Start.
 */
#include "support/LevelWorld.h"

#include "engine/render/MeshLook.h"
#include "game/flow/ProgressKeys.h"

namespace testing_support {

namespace {
engine::TemplateRef BodyTemplate(int tier) {
    return engine::MakeTemplate("Unit_T" + std::to_string(tier + 1), [tier](engine::Object& root) {
        root.SetTag("Cop");
        auto& refs = root.AddComponent<game::CharacterRefs>();
        refs.characterType = static_cast<game::EnumCharacterType>(tier);
        // Health grows with the tier, 100 for tier 0 and 300 for tier 2, so a unit's health shows
        // which template it came from.
        refs.health = 100.f * static_cast<float>(tier + 1);
        refs.groundOffset = LevelWorld::kGroundOffset;
        auto weapon = std::make_shared<game::WeaponSettings>();
        weapon->name = "test";
        refs.weapon = weapon;
        refs.rigidBody = &root.AddComponent<engine::RigidBody>();
        refs.rigidBody->SetKinematic(true);
        auto& capsule = root.AddComponent<engine::CapsuleCollider>();
        capsule.SetTrigger(true);
        refs.movingCollider = &capsule;
        refs.animator = &root.AddComponent<engine::Animator>();
        for (const char* f : {"IsRunning", "IsFight", "IsGrabbed", "IsFinalDance"})
            refs.animator->DeclareBool(f, false);
        engine::Object& body = root.AddChild("Body");
        refs.characterBodyGO = &body;
        refs.leftHand = &body.AddChild("LeftHand");
        refs.rightHAnd = &body.AddChild("RightHand");
        refs.bikePosition = &root.AddChild("BikePosition");
    });
}

engine::TemplateRef LevelTemplate(int index, int enemies) {
    return engine::MakeTemplate("Level_" + std::to_string(index), [index, enemies](engine::Object& root) {
        auto& refs = root.AddComponent<game::LevelRefs>();
        engine::Object& parent = root.AddChild("CharactersParent");
        // Each level's parent stands at its own z, for example -1 for level 2, so its position
        // tells the levels apart.
        parent.SetLocalPosition({0.f, 0.f, -0.5f * static_cast<float>(index)});
        parent.AddComponent<engine::RigidBody>().SetKinematic(true);
        refs.charactersParent = &parent;
        refs.battlePlaceTransform = &root.AddChild("BattlePlace");
        for (int e = 0; e < enemies; ++e) {
            engine::Object& enemy = root.AddChild("Enemy" + std::to_string(e));
            auto& er = enemy.AddComponent<game::EnemyRefs>();
            er.health = 50.f;
            er.animator = &enemy.AddComponent<engine::Animator>();
            for (const char* f : {"IsRunning", "IsFight", "IsFinalDance"}) er.animator->DeclareBool(f, false);
            er.rigidBody = &enemy.AddComponent<engine::RigidBody>();
            // A quarter turn at the start makes any later change back to the default rotation
            // visible.
            enemy.SetLocalEuler({0.f, 90.f, 0.f});
            // Enemies are listed in creation order, so entry e is the child named "Enemy" plus e.
            refs.enemies->emplace_back(&er);
        }
    });
}
}  // namespace

LevelWorld::LevelWorld(int levelCount, int enemiesPerLevel) {
    for (int i = 0; i < levelCount; ++i) levels.push_back(LevelTemplate(i, enemiesPerLevel));
    // One template per tier from 0 to 6; the index in bodies is the tier.
    for (int t = 0; t < 7; ++t) bodies.push_back(BodyTemplate(t));
    // The builder keeps a pointer to this world, which therefore has to stay in place as long as
    // the scene may load.
    scene.SetBuildList({[this](engine::Scene& s) {
        engine::Object& global = s.CreateObject("Global");
        global.AddComponent<game::SaveAndLoadDataFeature>();

        engine::Object& ui = s.CreateObject("Ui");
        auto& text = ui.AddChild("LevelText").AddComponent<engine::UIText>();

        engine::Object& target = s.CreateObject("SquadTarget");
        engine::Object& squad = s.CreateObject("Characters");
        auto& characters = squad.AddComponent<game::CharactersFeature>();
        characters.savedTier = 3;
        characters.squadTarget = &target;
        characters.charactersBodiesSettings.bodiesLevels = bodies;
        squad.AddComponent<game::SpawnCharactersLogic>();

        s.CreateObject("Shop").AddComponent<game::Buttons>();
        s.CreateObject("Enemies").AddComponent<game::EnemyFeature>();

        engine::Object& board = s.CreateObject("Board");
        auto& merge = board.AddComponent<game::MergeFeature>();
        merge.mergeFieldRefs = &board.AddComponent<game::MergeFieldRefs>();
        for (int c = 0; c < 9; ++c) {
            engine::Object& cell = board.AddChild("Cell" + std::to_string(c));
            // The grid has a spacing of 1 and starts at z 2: cell 5 is at x 5 % 3 - 1 = 1 and z 2
            // + 5 / 3 = 3.
            cell.SetLocalPosition({static_cast<float>(c % 3) - 1.f, 0.f, 2.f + static_cast<float>(c / 3)});
            cell.AddComponent<game::FieldCellRefs>();
        }

        engine::Object& flow = s.CreateObject("Levels");
        auto& lf = flow.AddComponent<game::LevelsFeature>();
        lf.levelsPrefabs = levels;
        *lf.defaultCharctersIndex = defaultSquad;
        lf.levelTxt = &text;
        flow.AddComponent<game::LevelsManagerLogic>();
    }});
}

std::vector<int> LevelWorld::Board() {
    std::vector<int> out;
    auto* refs = Merge().mergeFieldRefs.Get();
    for (auto& c : refs->mergeFieldCells) {
        // A missing cell counts as free instead of being skipped, so positions in the result still
        // match cell numbers.
        game::CharacterRefs* u = c ? c->currentCharacter.Get() : nullptr;
        out.push_back(u ? static_cast<int>(u->characterType) : -1);
    }
    return out;
}

std::vector<int> LevelWorld::Roster() {
    std::vector<int> out;
    // An entry whose unit is gone shows as -1, so the list keeps the roster's length.
    for (auto& u : Characters().characters) out.push_back(u ? static_cast<int>(u->characterType) : -1);
    return out;
}

// {0, 2} stores a count of 2, tier 0 at index 0 and tier 2 at index 1. Entries of a longer squad
// saved earlier remain in the store beyond the new count.
void LevelWorld::SaveSquad(const std::vector<int>& tiers) {
    game::keys::GameSaved.Write(store, -1);
    game::keys::CharactersCount.Write(store, static_cast<int>(tiers.size()));
    for (std::size_t i = 0; i < tiers.size(); ++i)
        game::keys::CharactersIndex.Write(store, static_cast<int>(i), tiers[i]);
}

}  // namespace testing_support
