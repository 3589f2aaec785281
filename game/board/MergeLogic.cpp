/*
 * Turns the drop requests raised on MergeFeature into events on CharactersFeature that name a
 * target cell by index. OnCreated looks up the three features and OnEnabled subscribes through
 * what it found, so the lookup has to come first. Each request is validated, the cells'
 * currentCharacter links are searched for the units' indices, and the outcome is raised; the cells
 * are only read here.
 */
#include "game/board/MergeLogic.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/board/MergeFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/squad/CharactersFeature.h"

namespace game {

namespace {
// Null both for a null object and for one without CharacterRefs, so callers need a single test.
CharacterRefs* UnitOf(engine::Object* go) {
    return go ? go->GetComponent<CharacterRefs>() : nullptr;
}
}  // namespace

void MergeLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    _mergeFeature = scene.FindObjectOfType<MergeFeature>();
    _charactersFeature = scene.FindObjectOfType<CharactersFeature>();
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
}

void MergeLogic::OnEnabled() {
    if (MergeFeature* merge = _mergeFeature.Get()) {
        onMerge_ =
            merge->OnMerge.Subscribe([this](engine::Object* a, engine::Object* b) { TryToMerge(a, b); });
        onReplace_ =
            merge->OnReplace.Subscribe([this](engine::Object* a, engine::Object* b) { Replace(a, b); });
    }
    if (LevelsFeature* levels = _levelsFeature.Get())
        onStateChanged_ = levels->OnStateChanged.Subscribe([this](EnumLevelState s) { MergeStateChange(s); });
}

// The handlers capture this, so none may stay subscribed beyond the component's life.
void MergeLogic::OnDisabled() {
    onMerge_.Reset();
    onReplace_.Reset();
    onStateChanged_.Reset();
}

void MergeLogic::TryToMerge(engine::Object* draggedGO, engine::Object* staticGO) {
    CharacterRefs* dragged = UnitOf(draggedGO);
    CharacterRefs* fixed = UnitOf(staticGO);
    CharactersFeature* characters = _charactersFeature.Get();
    // A unit paired with itself is turned away here, as a merge would otherwise name it as both
    // partners.
    if (!dragged || !fixed || dragged == fixed || !characters) return;
    if (dragged->characterType != fixed->characterType || fixed->characterType == kTopTier) return;
    int cell = GetCellToMergeIndex(fixed);
    if (cell < 0) cell = GetCellToMergeIndex(dragged);
    if (cell < 0) {
        const std::vector<int> free = FreeCells();
        if (free.empty()) {
            engine::log::Warning("Merge refused: neither unit stands on a cell and no cell is free");
            return;
        }
        // FreeCells lists indices in ascending order, so this is the lowest free one.
        cell = free.front();
    }
    characters->OnCharactersMerged.Raise(dragged, fixed, cell);
}

void MergeLogic::Replace(engine::Object* first, engine::Object* second) {
    CharacterRefs* a = UnitOf(first);
    CharacterRefs* b = UnitOf(second);
    CharactersFeature* characters = _charactersFeature.Get();
    if (!a || !b || a == b || !characters) return;
    // Both taken before anything moves.
    const int ownA = GetCellToMergeIndex(a);
    // Handlers of the first OnCharacterReplace may change the registrations, so an index looked up
    // after it could be the wrong one.
    const int ownB = GetCellToMergeIndex(b);
    int ia = ownA, ib = ownB;
    if (ia < 0 || ib < 0) {
        const std::vector<int> free = FreeCells();
        std::size_t next = 0;
        if (ia < 0) ia = next < free.size() ? free[next++] : -1;
        // The counter advances only when a cell is taken, so two units without cells get different
        // ones: with cells 5 and 7 free, ia becomes 5 and ib 7, and the events below send a to 7
        // and b to 5.
        if (ib < 0) ib = next < free.size() ? free[next++] : -1;
        if (ia < 0 || ib < 0) {
            engine::log::Warning("Swap refused: a unit stands on no cell and no cell is free");
            // Uses ownA and not ia, which may by now hold a free cell picked for a swap that is
            // not happening.
            if (ownA >= 0) characters->OnCharacterReplace.Raise(a, ownA);
            return;
        }
    }
    // The indices are crossed: with a on cell 2 and b on cell 6, a is sent to 6 and b to 2.
    characters->OnCharacterReplace.Raise(a, ib);
    characters->OnCharacterReplace.Raise(b, ia);
}

int MergeLogic::GetCellToMergeIndex(CharacterRefs* characterRefs) const {
    const MergeFeature* merge = _mergeFeature.Get();
    const MergeFieldRefs* refs = merge ? merge->mergeFieldRefs.Get() : nullptr;
    if (!refs || !characterRefs) return -1;
    int index = -1;
    for (std::size_t i = 0; i < refs->mergeFieldCells.size(); ++i)
        if (const FieldCellRefs* cell = refs->mergeFieldCells[i].Get();
            cell && cell->currentCharacter == characterRefs)
            index = static_cast<int>(i);
    return index;
}

FieldCellRefs* MergeLogic::GetCellToMerge(CharacterRefs* characterRefs) const {
    const MergeFeature* merge = _mergeFeature.Get();
    // An index of -1 needs no test of its own, because Cell answers null for it.
    return merge ? merge->Cell(GetCellToMergeIndex(characterRefs)) : nullptr;
}

std::vector<int> MergeLogic::FreeCells() const {
    std::vector<int> out;
    const MergeFeature* merge = _mergeFeature.Get();
    const MergeFieldRefs* refs = merge ? merge->mergeFieldRefs.Get() : nullptr;
    if (!refs) return out;
    // A cell that no longer exists is skipped, yet still counts in the numbering, so the indices
    // stay valid for mergeFieldCells.
    for (std::size_t i = 0; i < refs->mergeFieldCells.size(); ++i)
        if (const FieldCellRefs* cell = refs->mergeFieldCells[i].Get(); cell && !cell->currentCharacter)
            out.push_back(static_cast<int>(i));
    return out;
}

void MergeLogic::MergeStateChange(EnumLevelState levelState) {
    switch (levelState) {
        case EnumLevelState::Lobby:
            GetObject().SetActive(true);
            break;
        case EnumLevelState::Running:
            // Runs while the board's object is still on; the next call switches it off.
            CharactersColliderEnabler();
            GetObject().SetActive(false);
            break;
        default:
            break;
    }
}

void MergeLogic::CharactersColliderEnabler() {
    const CharactersFeature* characters = _charactersFeature.Get();
    if (!characters) return;
    // Roster entries whose unit is gone, and units without a movingCollider, are passed over.
    for (const auto& u : characters->characters)
        if (const CharacterRefs* unit = u.Get())
            if (auto* capsule = unit->movingCollider.Get()) capsule->SetTrigger(false);
}

}  // namespace game
