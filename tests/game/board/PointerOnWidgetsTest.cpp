// A gesture that begins on a widget belongs to the interface: the game's
// pointer events stay silent for it, in the shipped game scene.
#include <gtest/gtest.h>

#include "app/DragCellRun.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/UIWidgets.h"
#include "game/board/InputFeature.h"
#include "game/board/InputLogic.h"
#include "game/board/MergeFeature.h"
#include "game/squad/CharacterRefs.h"
#include "support/GameFixture.h"

namespace {
engine::Vec2 WidgetCentre(engine::Scene& scene, const std::string& name) {
    for (const auto& w : engine::UIWidgets::Collect(scene, engine::UIWidgets::ScreenSize(scene)))
        if (w.button && w.object->Name() == name) return w.rect.Center();
    ADD_FAILURE() << "no button " << name;
    return engine::Vec2(0.f);
}
engine::Vec2 UnitOnCell(engine::Scene& scene, int cell) {
    auto* merge = scene.FindObjectOfType<game::MergeFeature>();
    const engine::Vec3 p = engine::Camera::Main(scene)->WorldToScreenPoint(
        app::DragCellRun::PressPoint(merge->Cell(cell)->currentCharacter->GetObject()));
    return {p.x, p.y};
}
}  // namespace

TEST(PointerOnWidgets, AGestureBegunOnAButtonRaisesNoPointerEvents) {
    testing_support::GameFixture game;
    game.session->Start();
    game.session->Step(10);
    engine::Scene& scene = game.Scene();
    auto& input = *scene.GetSystem<engine::Input>();
    int generic = 0, board = 0;
    auto* feature = game.Find<game::InputFeature>();
    auto a = feature->OnButtonDown.Subscribe([&](engine::Vec3) { ++generic; });
    auto b = feature->OnButtonUp.Subscribe([&](engine::Vec3) { ++generic; });
    auto c = feature->OnDrag.Subscribe([&](engine::Vec3, engine::Vec3, bool) { ++generic; });
    auto d = game.Find<game::MergeFeature>()->OnButtonDown.Subscribe(
        [&](engine::Vec3, engine::Object*) { ++board; });

    // From the haptics switch across a unit and back up there.
    const engine::Vec2 button = WidgetCentre(scene, "VibrationsBtn");
    input.FeedPointerDown(button);
    game.session->Step();
    input.FeedPointerMove(UnitOnCell(scene, 0));
    game.session->Step(5);
    input.FeedPointerUp(UnitOnCell(scene, 0));
    game.session->Step();
    EXPECT_EQ(generic, 0);
    EXPECT_EQ(board, 0);

    // A carry whose finger goes straight on to a button between two frames
    // still ends.
    input.FeedPointerDown(UnitOnCell(scene, 0));
    game.session->Step(3);
    ASSERT_EQ(board, 1);
    auto* logic = game.Find<game::InputLogic>();
    ASSERT_TRUE(logic->currentObj);
    input.FeedPointerUp(button);
    input.FeedPointerDown(button);
    game.session->Step();
    EXPECT_FALSE(logic->currentObj) << "the unit is put down";
    EXPECT_FALSE(logic->dragIsActive);
}
