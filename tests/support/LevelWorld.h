#pragma once
// A small game scene for the level flow and spawning: the features, the
// level manager, a 3x3 board and plain unit and level templates (no content
// files), on an in-memory store. Keys set before Start() shape the progress.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UIText.h"
#include "game/battle/EnemyFeature.h"
#include "game/board/MergeFeature.h"
#include "game/economy/Buttons.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/LevelsManagerLogic.h"
#include "game/flow/SaveAndLoadDataFeature.h"
#include "game/squad/CharactersFeature.h"
#include "game/squad/SpawnCharactersLogic.h"
#include "support/TestWorld.h"

namespace testing_support {

class LevelWorld : public TestWorld {
public:
    static constexpr float kGroundOffset = 0.25f;

    explicit LevelWorld(int levelCount = 3, int enemiesPerLevel = 2);

    // Builds scene 0 (loads only at the end of a frame later on).
    void Start() { scene.LoadInitialScene(0); }

    template <class T>
    T* Find() {
        return scene.FindObjectOfType<T>();
    }
    game::LevelsFeature& Levels() { return *Find<game::LevelsFeature>(); }
    game::CharactersFeature& Characters() { return *Find<game::CharactersFeature>(); }
    game::LevelsManagerLogic& Manager() { return *Find<game::LevelsManagerLogic>(); }
    game::MergeFeature& Merge() { return *Find<game::MergeFeature>(); }
    game::SpawnCharactersLogic& Spawner() { return *Find<game::SpawnCharactersLogic>(); }
    game::EnemyFeature& Enemies() { return *Find<game::EnemyFeature>(); }

    // Tier on each cell, -1 for a free cell.
    std::vector<int> Board();
    // Tiers of the roster, in roster order.
    std::vector<int> Roster();
    void SaveSquad(const std::vector<int>& tiers);

    std::vector<int> defaultSquad{0, 0, 1};
    std::vector<engine::TemplateRef> levels;
    std::vector<engine::TemplateRef> bodies;
};

}  // namespace testing_support
