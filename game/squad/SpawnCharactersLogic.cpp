/*
 * Puts units into the level: the saved squad at the start, a bought unit, the successor of a
 * merged pair and the units won from a bonus. Both SpawnCharacter overloads build the body, place
 * it, add it to the roster, attach equipment and weapon, and then raise OnCharacterSpawned; one
 * stands the unit on a board cell, the other beside the object that took the bonus. Neither
 * returns the unit, so the merge and bonus paths compare the roster size before and after to learn
 * whether a spawn worked. Nothing can spawn until a level with a characters parent is loaded.
 */
#include "game/squad/SpawnCharactersLogic.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/PoseRig.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/tween/TweenEngine.h"
#include "game/board/MergeFeature.h"
#include "game/course/BonusRefs.h"
#include "game/economy/Buttons.h"
#include "game/flow/LevelsFeature.h"
#include "game/presentation/EffectsFeature.h"
#include "game/squad/CharactersFeature.h"
#include "game/squad/SquadFolding.h"
#include "game/squad/SquadLimits.h"

namespace game {

void SpawnCharactersLogic::OnCreated() {
    // The squad feature must sit on the same object as this component; the others are searched for
    // in the whole scene.
    _charactersFeature = GetObject().GetComponent<CharactersFeature>();
    _mergeFeature = GetScene().FindObjectOfType<MergeFeature>();
    _levelsFeature = GetScene().FindObjectOfType<LevelsFeature>();
    _buttons = GetScene().FindObjectOfType<Buttons>();
}

void SpawnCharactersLogic::OnEnabled() {
    if (auto* c = _charactersFeature.Get()) {
        subscriptions_.push_back(c->OnSpawnCharactersAtStart.Subscribe(
            [this](std::vector<int>& ids) { SpawnCharactersAtStart(ids); }));
        subscriptions_.push_back(
            c->OnCharactersMerged.Subscribe([this](CharacterRefs* a, CharacterRefs* b, int cell) {
                SpawnNewCharacterAfterMerge(a, b, cell);
            }));
        subscriptions_.push_back(c->OnCharacterReplace.Subscribe(
            [this](CharacterRefs* u, int cell) { CharacterReplace(u, cell); }));
    }
    subscriptions_.push_back(
        BonusRefs::GatherBonus(GetScene()).Subscribe([this](int count, engine::Object* who) {
            AddNewUnitsFromBonus(count, who);
        }));
    if (auto* b = _buttons.Get())
        subscriptions_.push_back(b->OnBuyPlusOne.Subscribe([this] { SpawnPlusOneButton(); }));
}

void SpawnCharactersLogic::OnDisabled() {
    subscriptions_.clear();
}

void SpawnCharactersLogic::SpawnCharactersAtStart(std::vector<int>& charactersId) {
    if (charactersId.size() > kBoardCells) GetCountSquadCorrector(charactersId);
    CharactersFeature* characters = _charactersFeature.Get();
    if (!characters) return;
    // Drops only the handles; the units' objects are not destroyed here.
    characters->characters.clear();
    // The position in the list is the board cell. Counting down makes the roster run opposite to
    // the list: three ids are placed on cells 2, 1 and 0. The index is signed so that it can reach
    // -1 and stop, and an empty list starts there.
    for (int index = static_cast<int>(charactersId.size()) - 1; index >= 0; --index)
        SpawnCharacter(charactersId[static_cast<std::size_t>(index)], index, true);
    // Raised even when the list was empty or some units could not be spawned.
    characters->AllCharactersSpawned.Raise();
}

std::vector<int>& SpawnCharactersLogic::GetCountSquadCorrector(std::vector<int>& charactersId) {
    const int capped = FoldSquadToBoard(charactersId, kBoardCells, static_cast<int>(kTopTier));
    if (capped > 0)
        engine::log::Warning("Saved squad folded " + std::to_string(capped) +
                             " pair(s) of top-tier units into one top-tier unit each");
    return charactersId;
}

// Returns null with a warning on each failure. A non-null result also means that the squad feature
// exists, so callers use it without another test. Placing, registering and equipping the unit are
// left to the caller.
CharacterRefs* SpawnCharactersLogic::InstantiateBody(int characterId) {
    CharactersFeature* characters = _charactersFeature.Get();
    LevelsFeature* levels = _levelsFeature.Get();
    LevelRefs* level = levels ? levels->currentLevel.Get() : nullptr;
    engine::Object* parent = level ? level->charactersParent.Get() : nullptr;
    if (!characters || !parent) {
        engine::log::Warning("No level loaded: unit of tier " + std::to_string(characterId) + " not spawned");
        return nullptr;
    }
    const auto& bodies = characters->charactersBodiesSettings.bodiesLevels;
    // The range is tested before the lookup. With seven templates the valid values are 0 to 6, so
    // merging two Tier_7 units asks for 7 and is refused here.
    if (characterId < 0 || characterId >= static_cast<int>(bodies.size()) || !bodies[characterId]) {
        engine::log::Warning("No body template for tier " + std::to_string(characterId));
        return nullptr;
    }
    engine::Object& unit = GetScene().Instantiate(*bodies[static_cast<std::size_t>(characterId)], parent);
    CharacterRefs* refs = unit.GetComponent<CharacterRefs>();
    if (!refs) {
        engine::log::Warning("Body template of tier " + std::to_string(characterId) +
                             " has no unit references");
        // A body without references cannot go on the roster, so it is removed again instead of
        // being left in the level.
        GetScene().Destroy(unit);
    }
    return refs;
}

void SpawnCharactersLogic::SpawnCharacter(int characterId, int index, bool fromStart) {
    // GetEmptyCellIndex reports a full board as -1, which ends here without a message.
    if (index < 0 || index >= kBoardCells) return;
    MergeFeature* merge = _mergeFeature.Get();
    FieldCellRefs* cell = merge ? merge->Cell(index) : nullptr;
    if (!cell) {
        engine::log::Warning("Board cell " + std::to_string(index) + " does not exist");
        return;
    }
    // The body is built only after the cell is known to exist, so a bad cell leaves no stray unit
    // in the level.
    CharacterRefs* unit = InstantiateBody(characterId);
    if (!unit) return;
    const engine::Vec3 at = cell->GetObject().Position();
    // groundOffset raises the unit's origin above the cell's position; CharacterReplace applies
    // the same offset when a unit changes cells.
    unit->GetObject().SetPosition(at + engine::Vec3(0.f, unit->groundOffset, 0.f));
    cell->currentCharacter = unit;
    CharactersFeature* characters = _charactersFeature.Get();
    characters->characters.emplace_back(unit);
    InstantiateEquipment(*unit);
    InstantiateWeapon(*unit);
    // Units of the starting squad appear quietly; only bought and merged ones get the punch and
    // the puff.
    if (!fromStart) {
        if (auto* tweens = GetScene().GetSystem<engine::TweenEngine>())
            tweens->PunchScale(unit->GetObject(), engine::Vec3(0.2f), 0.8f, 10, 1.f);
        if (auto* effects = EffectsFeature::instance(GetScene()))
            effects->ShowEffect(unit->GetObject().Position(), EffectsType::Poof, 100.f);
    }
    // Comes last because RagdollEnablerLogic answers by collecting colliders and bodies from the
    // unit's tree, which by now holds the attached equipment and weapon.
    characters->OnCharacterSpawned.Raise(unit);
}

void SpawnCharactersLogic::SpawnCharacter(int characterId, engine::Object& activator) {
    engine::Weak<engine::Object> who(&activator);
    CharacterRefs* unit = InstantiateBody(characterId);
    if (!unit || !who) return;
    // Flipping the sign puts successive units on alternate sides. If _index is 1 it becomes -1,
    // and an activator at x 2, z 10 gets its unit at x 0.5, z 8.5; the next one stands at x 3.5.
    // Negative z is the direction the squad runs in.
    _index = -_index;
    const float s = static_cast<float>(_index);
    unit->GetObject().SetPosition(activator.Position() + engine::Vec3(1.5f * s, 0.f, -1.5f));
    unit->GetObject().SetRotation(activator.Rotation());
    CharactersFeature* characters = _charactersFeature.Get();
    characters->characters.emplace_back(unit);
    InstantiateEquipment(*unit);
    InstantiateWeapon(*unit);
    characters->OnCharacterSpawned.Raise(unit);
}

// Equipment is optional: a missing setting, template or mount point leaves the unit without it,
// and the spawn goes on.
void SpawnCharactersLogic::InstantiateEquipment(CharacterRefs& charRefs) {
    const SecondaryEquipmentSettings* eq = charRefs.secondaryEquipment.get();
    if (!eq || !eq->equipmentPrefab) return;
    engine::Scene& scene = GetScene();
    if (eq->type == static_cast<int>(EnumSecondaryEquipmentType::LeftHandEquipment)) {
        engine::Object* hand = charRefs.leftHand.Get();
        if (!hand) return;
        engine::Object& item = scene.Instantiate(*eq->equipmentPrefab, hand);
        item.SetLocalPosition(eq->localPosition);
        item.SetLocalEuler(eq->localEuler);
    } else if (eq->type == static_cast<int>(EnumSecondaryEquipmentType::Bike)) {
        engine::Object* mount = charRefs.bikePosition.Get();
        if (!mount) return;
        engine::Object& bike = scene.Instantiate(*eq->equipmentPrefab, mount);
        bike.SetLocalPosition(engine::Vec3(0.f));
        bike.SetLocalRotation(mount->LocalRotation());
        // Only the bike is remembered on the unit; no handle is kept here to a left-hand item.
        charRefs.bike = &bike;
    }
}

void SpawnCharactersLogic::InstantiateWeapon(CharacterRefs& charRefs) {
    const WeaponSettings* weapon = charRefs.weapon.get();
    if (!weapon) return;
    // The body's poses hold the weapon the way its kind is held.
    if (engine::Object* body = charRefs.characterBodyGO.Get())
        if (auto* rig = body->GetComponent<engine::PoseRig>())
            rig->weaponGrip = weapon->weaponType == EnumWeaponType::Melee ? engine::WeaponGrip::Melee
                                                                          : engine::WeaponGrip::Firearm;
    // Tested after the grip is set, so a weapon without a model still decides how the body's poses
    // are held.
    if (!weapon->weaponPrefab) return;
    engine::Object* hand = charRefs.rightHAnd.Get();
    if (!hand) return;
    engine::Object& item = GetScene().Instantiate(*weapon->weaponPrefab, hand);
    item.SetLocalPosition(weapon->localPosition);
    item.SetLocalEuler(weapon->localEuler);
}

void SpawnCharactersLogic::SpawnNewCharacterAfterMerge(CharacterRefs* draggedCharRefs,
                                                       CharacterRefs* staticCharRefs, int cellIndex) {
    CharactersFeature* characters = _charactersFeature.Get();
    if (!characters || !draggedCharRefs || !staticCharRefs) return;
    // The pair only goes once its successor stands: a spawn that cannot
    // happen (no cell, no body for the tier, no level) keeps both units
    // rather than losing two for nothing.
    const std::size_t before = characters->characters.size();
    // The new tier comes from the dragged unit alone; that both tiers match is not checked here.
    // Two Tier_2 units (value 1) give value 2, which is Tier_3.
    const int next = static_cast<int>(draggedCharRefs->characterType) + 1;
    SpawnCharacter(next, cellIndex, false);
    // An unchanged roster size is the only sign that the spawn failed. The message adds 1 because
    // tier values start at 0 while tier names start at 1.
    if (characters->characters.size() == before) {
        engine::log::Warning("Merge into tier " + std::to_string(next + 1) + " on cell " +
                             std::to_string(cellIndex) + " could not spawn; both units stay");
        return;
    }
    // The successor is already on the roster, so a squad of 5 has grown to 6 and drops to 4 here.
    // The entries go before the objects are destroyed, while their handles still lead to the two
    // units.
    std::erase_if(characters->characters, [&](const engine::Weak<CharacterRefs>& u) {
        return u.Get() == draggedCharRefs || u.Get() == staticCharRefs;
    });
    GetScene().Destroy(draggedCharRefs->GetObject());
    GetScene().Destroy(staticCharRefs->GetObject());
}

// Writes only the target cell; the cell the unit came from is not changed here.
void SpawnCharactersLogic::CharacterReplace(CharacterRefs* charRefs, int cellIndex) {
    MergeFeature* merge = _mergeFeature.Get();
    FieldCellRefs* cell = merge ? merge->Cell(cellIndex) : nullptr;
    if (!charRefs || !cell) return;
    charRefs->GetObject().SetPosition(cell->GetObject().Position() +
                                      engine::Vec3(0.f, charRefs->groundOffset, 0.f));
    cell->currentCharacter = charRefs;
}

void SpawnCharactersLogic::AddNewUnitsFromBonus(int count, engine::Object* activator) {
    if (!activator) return;
    engine::Weak<engine::Object> who(activator);
    CharactersFeature* characters = _charactersFeature.Get();
    LevelsFeature* levels = _levelsFeature.Get();
    // The activator is tested again before each unit, since listeners to the spawn event run in
    // between and could have removed it. A count of zero or less spawns nothing, but the effect
    // below still plays.
    for (int i = 0; i < count && who; ++i) {
        const std::size_t before = characters ? characters->characters.size() : 0;
        SpawnCharacter(0, *activator);
        if (!characters || characters->characters.size() == before) continue;
        // Spawning appends to the roster, so after it has grown the last entry is taken as the new
        // unit.
        CharacterRefs* unit = characters->characters.back().Get();
        if (!unit) continue;
        if (auto* capsule = unit->movingCollider.Get()) capsule->SetTrigger(false);
        // A unit that joins during the run missed the press that sets this flag on the others, so
        // it takes its value from the level's state.
        if (auto* animator = unit->animator.Get())
            animator->SetBool("IsRunning", levels && levels->state == EnumLevelState::Running);
    }
    if (auto* effects = EffectsFeature::instance(GetScene()); who && effects)
        effects->ShowEffect(activator->Position(), EffectsType::Happy, 50.f);
}

void SpawnCharactersLogic::SpawnPlusOneButton() {
    CharactersFeature* characters = _charactersFeature.Get();
    if (!characters) return;
    // This counts units, not free cells. If the roster has room but no cell is free, the index
    // below is -1 and no unit appears.
    if (characters->characters.size() >= kBoardCells) {
        engine::log::Warning("Full stack!");
        return;
    }
    SpawnCharacter(0, GetEmptyCellIndex(), false);
}

// Returns the lowest free index, so bought units fill the board from cell 0 upward. Cells that no
// longer exist are passed over, and -1 means that there is no field or no free cell.
int SpawnCharactersLogic::GetEmptyCellIndex() const {
    MergeFeature* merge = _mergeFeature.Get();
    MergeFieldRefs* refs = merge ? merge->mergeFieldRefs.Get() : nullptr;
    if (!refs) return -1;
    for (std::size_t i = 0; i < refs->mergeFieldCells.size(); ++i) {
        FieldCellRefs* cell = refs->mergeFieldCells[i].Get();
        if (cell && !cell->currentCharacter) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace game
