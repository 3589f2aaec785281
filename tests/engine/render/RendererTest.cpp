// What the renderer puts on screen, read back pixel by pixel from a small
// sunlit scene (SunlitYard.h).
#include <gtest/gtest.h>

#include <functional>

#include "SunlitYard.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleBurst.h"

namespace {

using render_test::Rgb;
using render_test::SunlitYard;
namespace spot = render_test::spot;

// Both ways of drawing shadows: the ground's and the map's.
class RendererShadowed : public ::testing::TestWithParam<engine::ShadowMethod> {};

// The four spots lie on the box's lit and shaded faces and on grass inside and outside its shadow.
// Comparing them with each other, rather than with exact colours, lets one test serve both shadow
// methods.
TEST_P(RendererShadowed, DrawsSkyLitBoxAndItsShadow) {
    REQUIRE_GL_WINDOW();
    SunlitYard yard(GetParam());
    yard.Frame();
    ASSERT_TRUE(yard.renderer->Ready()) << yard.renderer->Error();

    // Sky: the gradient between #6EC6FF (top) and #DFF4FF (horizon).
    const Rgb sky = yard.Pixel(render_test::kWidth / 2, 2);
    // Red may lie anywhere between the gradient's two ends, 0x6E (110) and 0xDF (223), with 4
    // steps of slack, so the test does not pin down where on the gradient this pixel falls.
    EXPECT_GE(sky.r, 0x6E - 4) << sky;
    EXPECT_LE(sky.r, 0xDF + 4) << sky;
    EXPECT_GE(sky.b, 0xF4) << sky;
    EXPECT_GT(sky.b, sky.r) << sky;

    const Rgb sunFace = yard.At(spot::kSunFace);
    const Rgb shadeFace = yard.At(spot::kShadeFace);
    EXPECT_TRUE(SunlitYard::Reddish(sunFace)) << sunFace;
    EXPECT_TRUE(SunlitYard::Reddish(shadeFace)) << shadeFace;
    EXPECT_GT(sunFace.r, shadeFace.r + 30)
        << "the face toward the sun is lit: " << sunFace << " vs " << shadeFace;
    // Sun-lit, the face shows about the colour it was given (0.9 red in sRGB).
    EXPECT_GT(sunFace.r, 170) << sunFace;

    const Rgb shadowed = yard.At(spot::kShadowedGrass);
    const Rgb sunny = yard.At(spot::kSunnyGrass);
    EXPECT_GT(sunny.g, sunny.r) << "grass is green: " << sunny;
    EXPECT_GT(shadowed.g, shadowed.r) << "grass in shadow is still green: " << shadowed;
    // The gap of more than 60 over the summed channels keeps small shading differences from
    // passing as a shadow.
    EXPECT_LT(shadowed.Sum() + 60, sunny.Sum())
        << "the box's shadow darkens the grass: " << shadowed << " vs " << sunny;
}

TEST_P(RendererShadowed, ShadowsFollowTheLightsSwitch) {
    REQUIRE_GL_WINDOW();
    SunlitYard yard(GetParam());
    // The box stays in the scene, so the first spot would still be dark if the light's switch were
    // ignored. The tolerance of 25 is well under the drop of 60 that the test above demands of a
    // real shadow.
    yard.light->shadows = false;
    yard.Frame();
    const Rgb where = yard.At(spot::kShadowedGrass);
    const Rgb sunny = yard.At(spot::kSunnyGrass);
    EXPECT_NEAR(where.Sum(), sunny.Sum(), 25) << "no shadow without shadows: " << where << " vs " << sunny;
}

INSTANTIATE_TEST_SUITE_P(Methods, RendererShadowed,
                         ::testing::Values(engine::ShadowMethod::Ground, engine::ShadowMethod::Map),
                         [](const auto& p) {
                             // The name becomes part of the test's name, where gtest takes only
                             // letters, digits and underscores.
                             return std::string(p.param == engine::ShadowMethod::Map ? "Map" : "Ground");
                         });

// Every way of switching the box off keeps it off the screen.
struct SwitchOff {
    const char* name;
    std::function<void(SunlitYard&)> apply;
};

// Found by gtest through the argument's namespace, so it must stay beside SwitchOff; failures then
// show the name instead of raw bytes.
void PrintTo(const SwitchOff& s, std::ostream* os) {
    *os << s.name;
}

class RendererSwitchedOff : public ::testing::TestWithParam<SwitchOff> {};

TEST_P(RendererSwitchedOff, IsNotDrawn) {
    REQUIRE_GL_WINDOW();
    SunlitYard yard;
    // This first frame is the baseline: without it the checks below would also pass if the box had
    // never been drawn at all.
    yard.Frame();
    ASSERT_TRUE(SunlitYard::Reddish(yard.At(spot::kSunFace))) << "the box shows while on";

    GetParam().apply(yard);
    // Drawn straight away, before the end of the frame could remove anything
    // that was only marked for destruction.
    yard.renderer->OnRender(yard.scene);
    // The frame was drawn by a direct call to the renderer, so the picture has to be read back
    // again before the spots are sampled.
    yard.Capture();
    EXPECT_FALSE(SunlitYard::Reddish(yard.At(spot::kSunFace))) << yard.At(spot::kSunFace);
    EXPECT_FALSE(SunlitYard::Reddish(yard.At(spot::kShadeFace))) << yard.At(spot::kShadeFace);
    // Its shadow goes with it.
    EXPECT_NEAR(yard.At(spot::kShadowedGrass).Sum(), yard.At(spot::kSunnyGrass).Sum(), 25);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RendererSwitchedOff,
    ::testing::Values(SwitchOff{"ObjectInactive", [](SunlitYard& y) { y.box->SetActive(false); }},
                      SwitchOff{"LookDisabled", [](SunlitYard& y) { y.boxLook->SetEnabled(false); }},
                      SwitchOff{"ParentInactive",
                                [](SunlitYard& y) {
                                    engine::Object& holder = y.scene.CreateObject("Holder");
                                    // Only the parent is switched off; the box's own switch and
                                    // its look stay on, so the renderer has to respect the state
                                    // inherited from above.
                                    y.box->SetParent(&holder);
                                    holder.SetActive(false);
                                }},
                      SwitchOff{"ObjectMarkedForDestruction",
                                [](SunlitYard& y) { y.scene.Destroy(*y.box); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Renderer, WithoutCameraClearsToTheHorizon) {
    REQUIRE_GL_WINDOW();
    SunlitYard yard;
    yard.camera->SetEnabled(false);
    yard.Frame();
    const Rgb c = yard.Pixel(render_test::kWidth / 2, render_test::kHeight / 2);
    // The flat colour expected is the horizon's #DFF4FF, that is 223, 244, 255, give or take one
    // step for rounding.
    EXPECT_NEAR(c.r, 0xDF, 1);
    EXPECT_NEAR(c.g, 0xF4, 1);
    EXPECT_NEAR(c.b, 0xFF, 1);
}

TEST(Renderer, ParticleBurstAppearsThenEnds) {
    REQUIRE_GL_WINDOW();
    SunlitYard yard;
    // The box is red as well; left on, it would be counted with the particles and the later check
    // for zero red pixels could not hold.
    yard.box->SetActive(false);
    engine::Object& puff = yard.scene.CreateObject("Puff");
    puff.SetPosition({0.f, 1.5f, 0.f});
    auto& burst = puff.AddComponent<engine::ParticleBurst>();
    burst.colour = {0.95f, 0.1f, 0.1f};
    burst.count = 24;
    burst.size = 0.35f;
    burst.speed = 1.5f;
    // The step count further down repeats this half second as a literal, so the two must change
    // together.
    burst.lifetime = 0.5f;

    // Counts over the whole picture, since the particles may be anywhere. It sees the last
    // captured picture only, so each count after a Step needs a Capture first.
    auto redPixels = [&] {
        int n = 0;
        for (int y = 0; y < render_test::kHeight; ++y)
            for (int x = 0; x < render_test::kWidth; ++x) n += SunlitYard::Reddish(yard.Pixel(x, y)) ? 1 : 0;
        return n;
    };
    yard.Frame();
    yard.Step(5);
    yard.Capture();
    EXPECT_GT(redPixels(), 100) << "the burst shows while it lasts";
    EXPECT_GT(yard.renderer->LastFrame().particles, 0u);

    // The cast drops the fraction and the added step makes up for it, so these steps alone cover
    // the lifetime: at 60 steps a second it would be 30 + 1 = 31.
    yard.Step(static_cast<int>(0.5f / SunlitYard::kStep) + 1);
    yard.Capture();
    EXPECT_TRUE(burst.Finished());
    EXPECT_EQ(redPixels(), 0) << "nothing is left once its lifetime is over";
    EXPECT_EQ(yard.renderer->LastFrame().particles, 0u);

    // Enabling it again throws a new burst.
    burst.SetEnabled(false);
    burst.SetEnabled(true);
    yard.Step(6);
    yard.Capture();
    // The picture held no red at all a moment ago, so what is counted here comes from the new
    // burst.
    EXPECT_GT(redPixels(), 100);
}

}  // namespace
