/*
 * Fills the level feature's battle grid in two forms, a matrix indexed by column then row and a
 * flat queue, whenever a level has loaded. The results live in LevelsFeature; this component keeps
 * just its subscription.
 */
#include "game/battle/LevelBattlePositionLogic.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/flow/LevelsFeature.h"

namespace game {

void LevelBattlePositionLogic::OnCreated() {
    _levelsFeature = GetScene().FindObjectOfType<LevelsFeature>();
}

void LevelBattlePositionLogic::OnEnabled() {
    if (auto* levels = _levelsFeature.Get())
        onLoaded_ = levels->OnLevelLoadedAndInit.Subscribe([this] { CreatePositionsMatrix(); });
}

void LevelBattlePositionLogic::OnDisabled() {
    onLoaded_.Reset();
}

// Offsets run along the world axes, so the place's rotation has no effect: from (10, 0, 5), column
// 3, row 2 gives (16, 0, 9).
engine::Vec3 LevelBattlePositionLogic::GridPoint(const engine::Vec3& b, int c, int r) {
    return {b.x + kSpacing * static_cast<float>(c), b.y, b.z + kSpacing * static_cast<float>(r)};
}

void LevelBattlePositionLogic::CreatePositionsMatrix() {
    LevelsFeature* levels = _levelsFeature.Get();
    if (!levels) return;
    // The matrix is sized first because the loop writes by index; the queue is emptied because the
    // loop appends.
    levels->positionsMatrix.assign(kColumns, std::vector<engine::Vec3>(kRows, engine::Vec3(0.f)));
    levels->positionsQueue.clear();
    LevelRefs* level = levels->currentLevel.Get();
    engine::Object* place = level ? level->battlePlaceTransform.Get() : nullptr;
    if (!place) {
        levels->positionsMatrix.clear();
        engine::log::Warning("The current level has no battle place; no battle grid laid");
        return;
    }
    // Rows are the outer loop, which sets the queue's order: column 3, row 2 lands at index 15.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const engine::Vec3 p = GridPoint(place->Position(), c, r);
            levels->positionsMatrix[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = p;
            levels->positionsQueue.push_back(p);
        }
    }
}

}  // namespace game
