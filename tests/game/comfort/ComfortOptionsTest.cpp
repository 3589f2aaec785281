// The comfort options in the real game scene, each where it applies, and
// the options card's rows that switch them: reduced camera motion at the
// start of the run, high-contrast board cells, and a row's click kept in
// the world across a level reload.
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/render/MeshLook.h"
#include "engine/ui/UISystem.h"
#include "game/board/FieldCellRefs.h"
#include "game/board/HighContrastCells.h"
#include "game/comfort/ComfortFeature.h"
#include "game/presentation/CameraFeature.h"
#include "support/GameFixture.h"

namespace {
// The settings go in through the session config, so they are in place before Start builds the
// scene. The ten frames let it settle before a test clicks or reads anything. The caller owns the
// world, and pointers into its scene are good only while the returned fixture lives.
std::unique_ptr<testing_support::GameFixture> Game(const game::ComfortSettings& comfort) {
    app::SessionConfig config;
    config.comfort = comfort;
    auto g = std::make_unique<testing_support::GameFixture>(testing_support::ShippedAssets(), config);
    g->session->Start();
    g->session->Step(10);
    return g;
}
// The run camera is slot 1 of the feature's virtual cameras, and it counts as on when its object
// is active in the hierarchy. An empty slot reads as off.
bool RunCameraOn(testing_support::GameFixture& g) {
    auto* cam = g.Find<game::CameraFeature>()->virtualCameras[1].Get();
    return cam && cam->GetObject().ActiveInHierarchy();
}
}  // namespace

TEST(ComfortOptions, ReducedMotionSkipsTheFlyOverAndShortensBlends) {
    struct Case {
        bool reduced;
        int runCameraAfter;  // frames after the play button
        float longestBlend;
    };
    const Case cases[] = {{false, 30, 0.8f}, {true, 1, game::ComfortSettings::kReducedBlendSeconds}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reduced ? "reduced" : "as designed");
        game::ComfortSettings s;
        s.reducedMotion = c.reduced;
        auto g = Game(s);
        ASSERT_TRUE(engine::UISystem::ClickByName(g->Scene(), "PlayButton"));
        // One frame short of the expected switch, so the pair of checks pins the exact frame: 29
        // frames and still off, then one more and on. With reduced motion this is Step(0), and the
        // first check passes by its second operand, since there is no earlier frame to look at.
        g->session->Step(c.runCameraAfter - 1);
        EXPECT_FALSE(RunCameraOn(*g) && c.runCameraAfter > 1) << "not before the fly-over ends";
        g->session->Step(1);
        EXPECT_TRUE(RunCameraOn(*g));
        EXPECT_LE(g->Find<game::CameraFeature>()->cameraBrain->blendTime, c.longestBlend);
    }
}

TEST(ComfortOptions, HighContrastCellsSwapEveryLookAndGiveThemBack) {
    game::ComfortSettings s;
    auto g = Game(s);
    // Copies of each cell's materials, taken before the switch. They are matched by index later,
    // so both searches must return the cells in the same order.
    std::vector<std::vector<engine::Vec3>> design;
    for (auto* cell : g->Scene().FindObjectsOfType<game::FieldCellRefs>()) design.push_back(cell->materials);
    ASSERT_EQ(design.size(), 9u);

    auto* feature = g->Find<game::ComfortFeature>();
    s.highContrast = true;
    feature->Change(s);
    g->session->Step(1);
    const auto palette = game::HighContrastCells::Palette();
    for (auto* cell : g->Scene().FindObjectsOfType<game::FieldCellRefs>()) {
        EXPECT_EQ(cell->materials, palette);
        EXPECT_EQ(cell->meshRnd->colour, palette[0]) << "a resting cell shows the strong normal look";
    }

    s.highContrast = false;
    feature->Change(s);
    g->session->Step(1);
    std::size_t i = 0;
    for (auto* cell : g->Scene().FindObjectsOfType<game::FieldCellRefs>()) {
        EXPECT_EQ(cell->materials, design[i++]);
        EXPECT_EQ(cell->meshRnd->colour, cell->materials[0]);
    }
}

TEST(ComfortOptions, RowsStepTheirOptionAndTheWorldKeepsItOverAReload) {
    struct Case {
        const char* row;
        int clicks;
        game::ComfortSettings expected;
    };
    const Case cases[] = {
        {"TapToRunRow", 1, {.tapToRun = true}},
        {"TapToRunRow", 2, {}},
        {"LargerTextRow", 1, {.largerText = true}},
        {"ReducedMotionRow", 1, {.reducedMotion = true}},
        {"HighContrastRow", 1, {.highContrast = true}},
        {"FrameCapRow", 2, {.frameCap = 60}},
        {"FrameCapRow", 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " x" + std::to_string(c.clicks));
        // A fresh world per case, so clicks never add up between cases. An expected value of {}
        // means the option has come round to its default, as the frame cap does after four clicks.
        auto g = Game({});
        ASSERT_TRUE(engine::UISystem::ClickByName(g->Scene(), "SettingsBtn"));
        g->session->Step(2);
        ASSERT_TRUE(engine::UISystem::ClickByName(g->Scene(), "OptionsBtn"));
        g->session->Step(1);
        for (int i = 0; i < c.clicks; ++i) ASSERT_TRUE(engine::UISystem::ClickByName(g->Scene(), c.row));
        // Checked before the reload as well, so a failure tells a row that set the wrong value
        // from a choice lost in reloading.
        EXPECT_EQ(game::ComfortFeature::Of(g->Scene()), c.expected);
        g->Scene().ReloadActiveScene();
        g->session->Step(3);
        EXPECT_EQ(game::ComfortFeature::Of(g->Scene()), c.expected) << "the world keeps the choice";
    }
}
