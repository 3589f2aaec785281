#pragma once
// The merge board on the real pointer path. The level flow and spawning run
// as in the game; the board holder "MergeBoard" is built like the game
// scene's (nine cells "Cell_0".."Cell_8" as direct children in cell order, a
// 3x3 grid 1.6 apart around the origin, each with a look, its three looks and
// a thin solid box whose top is the cell's origin); a main camera looks
// straight down on the board from 10 units up; the Input and physics systems
// are in; content::BuildBoardLogic adds the board logic. Unit templates stand
// on layer "Cop" with a trigger capsule from 0.1 above their origin up
// (groundOffset 0.1 unless the options say otherwise).
//
// Layout: cell i is at x = (i % 3 - 1) * 1.6, z = (i / 3 - 1) * 1.6, y = 0,
// so cell 0 is bottom left on the screen and cell 8 top right (the camera's
// up is world +z: screen x follows world x, screen y world z).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BoardLogicBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "game/board/BackLightLogic.h"
#include "game/board/InputFeature.h"
#include "game/board/InputLogic.h"
#include "game/board/MergeFeature.h"
#include "game/board/MergeLogic.h"
#include "game/board/MergeMoveLogic.h"
#include "game/flow/LevelsFeature.h"
#include "game/squad/CharactersFeature.h"
#include "game/squad/SpawnCharactersLogic.h"
#include "support/TestWorld.h"

namespace testing_support {

class BoardWorld : public TestWorld {
public:
    static constexpr float kGroundOffset = 0.1f;
    static constexpr float kCameraHeight = 10.f;
    static constexpr float kCellSpacing = 1.6f;
    static constexpr float kCellSize = 1.4f;
    // Bounds x in [-2.6, 2.6], drag point z in [-2.6, 1.6] (unit z up to 2.6),
    // drop reach 1.0: a drop over a cell finds that cell and no other.
    static game::MergeFieldSettings DefaultField();
    // The three cell looks: normal, under the carried unit, merge partner.
    static std::vector<engine::Vec3> Looks3();

    struct Options {
        game::MergeFieldSettings field = DefaultField();
        content::BoardLogicSettings logic{kCameraHeight, 0.f, 2.f};
        // Every unit template's groundOffset.
        float groundOffset = kGroundOffset;
    };

    BoardWorld() : BoardWorld(Options{}) {}
    explicit BoardWorld(Options options);

    // Builds the scene and reaches Lobby with an empty squad, then spawns a
    // unit of tier value tiers[i] on cell i (-1 leaves it free), in cell
    // order, so the roster is in cell order. Each unit is named "u<cell>".
    void Start(const std::vector<int>& tiers = {});

    // --- the pointer: each of these is one frame (feed, then step) ---
    void PressOn(int cell);  // on the middle of the unit standing on cell
    void PressAt(const engine::Vec2& screen);
    void MoveTo(const engine::Vec2& screen);
    void CarryTo(float x, float z);  // the carried unit then stands at (x, z)
    void Release();
    // Screen pixel of a world point, and of the middle of a cell's unit.
    engine::Vec2 ScreenOf(const engine::Vec3& world) const;
    engine::Vec2 ScreenOfUnitOn(int cell);
    // The pointer whose drag-plane point puts a carried unit at (x, z).
    engine::Vec2 PointerToCarryTo(float x, float z) const;
    engine::Vec3 CellPosition(int cell);

    // --- what the board shows ---
    game::CharacterRefs* UnitOn(int cell);
    // Per cell: the name of the unit registered on it, "-" when free.
    std::vector<std::string> Occupants();
    // Per cell: the index of the look it shows, -1 for a colour that is none.
    std::vector<int> CellLooks();
    // Index of MergeFeature.currentCell, -1 when none.
    int CurrentCellIndex();
    // Every registered unit stands on its cell (cell position + ground offset).
    ::testing::AssertionResult UnitsStandOnTheirCells();

    template <class T>
    T* Find() {
        return scene.FindObjectOfType<T>();
    }
    game::MergeFeature& Merge() { return *merge_; }
    game::CharactersFeature& Characters() { return *Find<game::CharactersFeature>(); }
    game::LevelsFeature& Levels() { return *Find<game::LevelsFeature>(); }
    game::InputFeature& Pointer() { return *Find<game::InputFeature>(); }
    game::InputLogic& InputLogic() { return *Find<game::InputLogic>(); }
    game::SpawnCharactersLogic& Spawner() { return *Find<game::SpawnCharactersLogic>(); }
    engine::Object& Board() { return merge_->GetObject(); }
    const engine::Camera& Camera() const { return *camera_; }

    engine::Input* input = nullptr;
    std::vector<engine::TemplateRef> bodies;
    Options options;

private:
    engine::Weak<game::MergeFeature> merge_;
    engine::Weak<engine::Camera> camera_;
};

}  // namespace testing_support
