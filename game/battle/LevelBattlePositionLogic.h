#pragma once
// Lays the battle grid on the current level's battle place at every level
// load (OnLevelLoadedAndInit): 6 columns x 4 rows, 2 world units apart, from
// the battle place B toward +x and +z. positionsMatrix[c][r] is
// (B.x + 2c, B.y, B.z + 2r); positionsQueue[k] is positionsMatrix[k % 6][k / 6]
// (row 0 columns 0..5 first). A level without a battle place leaves both
// empty, with a warning.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace game {

class LevelsFeature;

class LevelBattlePositionLogic : public engine::Component {
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 4;
    static constexpr float kSpacing = 2.f;

    engine::Weak<LevelsFeature> _levelsFeature;

    void CreatePositionsMatrix();
    // The grid point of column c, row r from a battle place at b.
    static engine::Vec3 GridPoint(const engine::Vec3& b, int c, int r);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Subscription onLoaded_;
};

}  // namespace game
