// The floating tier number shows on the board and hides for the run.
#include <gtest/gtest.h>

#include "game/flow/LevelsFeature.h"
#include "game/squad/TierLabelSwitch.h"
#include "support/LevelWorld.h"

namespace {
// The label is assigned before EndBuild closes the build. The scene owns the unit, so the returned
// reference stays good after this function ends.
engine::Object& LabelledUnit(engine::Scene& scene) {
    scene.BeginBuild();
    engine::Object& unit = scene.CreateObject("Unit");
    engine::Object& label = unit.AddChild("TierLabel");
    unit.AddComponent<game::TierLabelSwitch>().label = &label;
    scene.EndBuild();
    return label;
}
}  // namespace

TEST(TierLabel, ShownInTheLobbyHiddenFromTheRunOn) {
    testing_support::LevelWorld w;
    w.Start();
    w.Step(3);
    engine::Object& label = LabelledUnit(w.scene);
    EXPECT_TRUE(label.ActiveInHierarchy());
    const std::pair<game::EnumLevelState, bool> steps[] = {{game::EnumLevelState::Running, false},
                                                           {game::EnumLevelState::Fight, false},
                                                           {game::EnumLevelState::LevelComplete, false},
                                                           {game::EnumLevelState::Lobby, true}};
    // One label goes through the whole sequence with no step in between, so each ChangeState must
    // take effect at once, and coming back to the lobby must show the label again.
    for (const auto& [state, shown] : steps) {
        w.Levels().ChangeState(state);
        EXPECT_EQ(label.ActiveInHierarchy(), shown) << game::ToString(state);
    }
    // A unit that joins during the run (a bonus) starts hidden.
    w.Levels().ChangeState(game::EnumLevelState::Running);
    // This unit is built after the change to Running, so no later change tells it to hide; it has
    // to take the current state when it is created.
    EXPECT_FALSE(LabelledUnit(w.scene).ActiveInHierarchy());
}
