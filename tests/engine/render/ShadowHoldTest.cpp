// When a frame may show the shadow map as it was last drawn: the rule on a
// table of caster changes, measured in a map whose texels are 1 cm wide; then
// in a real renderer, every frame that does not hold its shadows is exactly
// the frame drawn afresh.
#include "engine/render/ShadowHold.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SunlitYard.h"
#include "engine/render/MeshLook.h"

namespace {

using engine::Mat4;
using engine::Vec3;
using Casters = std::vector<engine::ShadowChanges::Print>;

constexpr int kMapSize = 1024;
// A light looking straight down (-y) over a square of 10.24 m: 1 cm texels.
const Mat4 kLight = glm::scale(Mat4(1.f), Vec3(2.f / 10.24f)) *
                    glm::mat4_cast(glm::angleAxis(glm::radians(90.f), Vec3(1.f, 0.f, 0.f)));

struct Pose {
    Vec3 at{0.f, 0.5f, 0.f};
    float yaw = 0.f;
    Vec3 size{1.f};
    int shape = static_cast<int>(engine::MeshLook::Shape::Box);
};

engine::ShadowChanges::Print PrintOf(const Pose& p, std::uint64_t key) {
    engine::MeshInstance m;
    const Mat4 world = glm::translate(Mat4(1.f), p.at) *
                       glm::mat4_cast(glm::angleAxis(glm::radians(p.yaw), Vec3(0.f, 1.f, 0.f)));
    EXPECT_TRUE(m.Set(world, p.shape, p.size, Vec3(1.f)));
    return {key, {}, engine::PlaceInMap(m, kLight, kMapSize)};
}

struct Case {
    const char* name;
    Pose now;
    bool holds;
    std::uint64_t age = 1;  // frames since the map was drawn
    int frames = 30;        // the rule's
    int extraCasters = 0;   // casters now that were not there
};

const Pose kWas;
Pose Moved(Vec3 by) {
    Pose p;
    p.at += by;
    return p;
}
Pose Turned(float yaw) {
    Pose p;
    p.yaw = yaw;
    return p;
}
Pose Sized(Vec3 size, int shape = static_cast<int>(engine::MeshLook::Shape::Box)) {
    Pose p;
    p.size = size;
    p.shape = shape;
    return p;
}

const Case kCases[] = {
    {"a breath of 3 mm", Moved({0.003f, 0.f, 0.f}), true},
    {"a slip of 2 cm", Moved({0.02f, 0.f, 0.f}), false},
    {"a slip of 2 cm along the map's other axis", Moved({0.f, 0.f, 0.02f}), false},
    // Straight toward the sun nothing moves across the map: only the cap.
    {"half a metre toward the sun", Moved({0.f, 0.5f, 0.f}), true},
    {"half a metre toward the sun, for the rule's whole span", Moved({0.f, 0.5f, 0.f}), false, 30},
    {"a sixth of a degree in place", Turned(1.f / 6.f), true},
    {"ten degrees in place", Turned(10.f), false},
    {"grown by 3 cm", Sized({1.03f, 1.f, 1.f}), false},
    // A capsule's halves sit size.w further out: its growth counts them.
    {"a capsule stretched by 4 cm",
     Sized({0.5f, 1.04f, 0.5f}, static_cast<int>(engine::MeshLook::Shape::Capsule)), false},
    {"still, one frame short of the rule's span", kWas, true, 29},
    {"still, at the rule's span", kWas, false, 30},
    {"still, with a rule that never holds", kWas, false, 1, 0},
    {"still, in a frame before the map's (the scene's frames began again)", kWas, false,
     static_cast<std::uint64_t>(-1)},
    {"still, with a caster come", kWas, false, 1, 30, 1},
};

TEST(ShadowHold, HoldsOnlyWhileNoPointOfAnyCasterMovedAcrossATexel) {
    const std::uint64_t kKeptFrame = 100;
    const Casters still = {PrintOf(kWas, 1), PrintOf(Moved({3.f, 0.f, 0.f}), 2)};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Casters now = still;
        // The changed caster has a new key, as its instance changed.
        now[0] = PrintOf(c.now, 9);
        for (int i = 0; i < c.extraCasters; ++i) now.push_back(PrintOf(Moved({-3.f, 0.f, 0.f}), 20 + i));
        const engine::ShadowHoldRule rule{c.frames, 1.f};
        EXPECT_EQ(engine::HoldsShadows(rule, now, still, kKeptFrame + c.age, kKeptFrame), c.holds);
    }
}

// Through the renderer: the yard's box changed one way or another after a
// first frame; the second frame either holds its shadows or is exactly what
// a fresh renderer draws of the same yard.
struct Change {
    const char* name;
    std::function<void(render_test::SunlitYard&)> apply;
    bool held;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class ShadowHoldFrame : public ::testing::TestWithParam<Change> {};

TEST_P(ShadowHoldFrame, EitherHoldsOrIsTheFrameDrawnAfresh) {
    REQUIRE_GL_WINDOW();
    const Change& change = GetParam();
    render_test::SunlitYard yard(engine::ShadowMethod::Map);
    yard.Frame();
    ASSERT_TRUE(yard.renderer->Ready()) << yard.renderer->Error();
    EXPECT_FALSE(yard.renderer->LastFrame().shadowsHeld) << "the first frame draws its map";
    change.apply(yard);
    yard.Frame();
    ASSERT_EQ(yard.renderer->LastFrame().shadowsHeld, change.held);
    if (change.held) return;

    render_test::SunlitYard fresh(engine::ShadowMethod::Map);
    change.apply(fresh);
    fresh.Frame();
    EXPECT_TRUE(yard.image.rgba == fresh.image.rgba) << "the frame differs from the same yard drawn afresh";
}

INSTANTIATE_TEST_SUITE_P(
    Box, ShadowHoldFrame,
    ::testing::Values(Change{"LeftAlone", [](render_test::SunlitYard&) {}, true},
                      Change{"NudgedAMillimetre",
                             [](render_test::SunlitYard& y) {
                                 y.box->SetPosition(y.box->Position() + Vec3(0.001f, 0.f, 0.f));
                             },
                             true},
                      Change{"Moved30cm",
                             [](render_test::SunlitYard& y) {
                                 y.box->SetPosition(y.box->Position() + Vec3(0.3f, 0.f, 0.f));
                             },
                             false},
                      Change{"TurnedInPlace",
                             [](render_test::SunlitYard& y) {
                                 y.box->SetEuler({0.f, 10.f, 0.f});
                             },
                             false},
                      Change{"Grown", [](render_test::SunlitYard& y) { y.boxLook->size = Vec3(1.2f); },
                             false},
                      Change{"JoinedByASecondBox",
                             [](render_test::SunlitYard& y) {
                                 engine::Object& o = y.scene.CreateObject("SecondBox");
                                 o.SetPosition({-1.5f, 0.5f, 1.f});
                                 o.AddComponent<engine::MeshLook>(engine::MeshLook::Shape::Box,
                                                                  Vec3(0.2f, 0.2f, 0.9f), Vec3(0.6f));
                             },
                             false}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// A caster that drifts a little every frame is drawn again once its drift
// adds up past a texel, and a still one at the end of the rule's span.
TEST(ShadowHoldFrame, ADriftIsDrawnOnceItAddsUpAndAStillMapAtTheRulesSpan) {
    REQUIRE_GL_WINDOW();
    render_test::SunlitYard yard(engine::ShadowMethod::Map);
    yard.Frame();
    ASSERT_TRUE(yard.renderer->Ready()) << yard.renderer->Error();
    const int span = yard.renderer->settings.shadowHoldFrames;
    ASSERT_GT(span, 2);
    int heldInARow = 0, most = 0;
    for (int f = 0; f < 3 * span; ++f) {
        yard.Step();
        heldInARow = yard.renderer->LastFrame().shadowsHeld ? heldInARow + 1 : 0;
        most = std::max(most, heldInARow);
    }
    EXPECT_EQ(most, span - 1) << "a still yard holds its map for the span, then draws it";

    // The yard's map has texels of about 4.5 cm: 20 cm in 1 cm steps is
    // drawn a few times, neither never nor every frame.
    int drawn = 0;
    for (int f = 0; f < 20; ++f) {
        yard.box->SetPosition(yard.box->Position() + Vec3(0.01f, 0.f, 0.f));
        yard.Step();
        if (!yard.renderer->LastFrame().shadowsHeld) ++drawn;
    }
    EXPECT_GE(drawn, 3);
    EXPECT_LE(drawn, 12);
}

}  // namespace
