// Shadows drawn on the ground (GroundShadows.h) beside the same yard drawn
// with the shadow map, which shades every pixel from the light's own view:
// the ground shadow of each kind of caster falls where the map's does, in
// the same shade, darkening each pixel once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "SunlitYard.h"
#include "engine/render/GroundReceivers.h"

namespace {

using engine::MeshLook;
using engine::ShadowMethod;
using engine::Vec3;
using render_test::Rgb;
using render_test::SunlitYard;

struct Caster {
    const char* name;
    std::function<void(SunlitYard&)> place;  // the yard's red box made into the caster
};

void PrintTo(const Caster& c, std::ostream* os) {
    *os << c.name;
}

void Shape(SunlitYard& y, MeshLook::Shape shape, Vec3 size, Vec3 position, Vec3 euler) {
    y.boxLook->shape = shape;
    y.boxLook->size = size;
    y.box->SetPosition(position);
    y.box->SetEuler(euler);
}

// A grey stage on the grass, its top 40 cm up (the highest ground cover).
void AddStage(SunlitYard& y) {
    engine::Object& stage = y.scene.CreateObject("Stage");
    stage.SetPosition({0.5f, 0.2f, 0.5f});
    stage.AddComponent<MeshLook>(MeshLook::Shape::Box, Vec3(0.79f, 0.83f, 0.88f), Vec3(4.f, 0.4f, 4.f));
}

struct Frames {
    engine::ScreenImage lit;  // shadows off
    engine::ScreenImage ground, map;
};

engine::ScreenImage Draw(const Caster& caster, ShadowMethod method, bool shadows) {
    SunlitYard yard(method);
    caster.place(yard);
    yard.light->shadows = shadows;
    yard.Frame();
    EXPECT_TRUE(yard.renderer->Ready()) << yard.renderer->Error();
    return yard.image;
}

Rgb PixelOf(const engine::ScreenImage& image, int x, int y) {
    const std::uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

// Pixels of the ground (not the red caster) the shadow darkened.
bool Shadowed(const engine::ScreenImage& image, const engine::ScreenImage& lit, int x, int y) {
    const Rgb here = PixelOf(image, x, y), open = PixelOf(lit, x, y);
    return !SunlitYard::Reddish(open) && here.Sum() + 40 < open.Sum();
}

class GroundShadowCaster : public ::testing::TestWithParam<Caster> {};

TEST_P(GroundShadowCaster, FallsWhereTheMapsDoesInOneShade) {
    REQUIRE_GL_WINDOW();
    const Caster& caster = GetParam();
    const engine::ScreenImage lit = Draw(caster, ShadowMethod::Ground, false);
    const engine::ScreenImage ground = Draw(caster, ShadowMethod::Ground, true);
    const engine::ScreenImage map = Draw(caster, ShadowMethod::Map, true);

    int both = 0, either = 0;
    // Per lit colour (grass, slab): the shades its shadowed pixels take.
    std::map<std::tuple<int, int, int>, std::map<std::tuple<int, int, int>, int>> groundShades, mapShades;
    for (int y = 0; y < render_test::kHeight; ++y)
        for (int x = 0; x < render_test::kWidth; ++x) {
            const bool g = Shadowed(ground, lit, x, y), m = Shadowed(map, lit, x, y);
            both += g && m;
            either += g || m;
            const Rgb open = PixelOf(lit, x, y);
            const auto key = std::make_tuple(open.r, open.g, open.b);
            if (g) {
                const Rgb c = PixelOf(ground, x, y);
                ++groundShades[key][{c.r, c.g, c.b}];
            }
            if (m) {
                const Rgb c = PixelOf(map, x, y);
                ++mapShades[key][{c.r, c.g, c.b}];
            }
        }
    ASSERT_GT(either, 80) << "the caster casts a shadow of some size";
    // The map's shadow edges are soft and it looks up a little off the
    // surface; apart from that the two shadows are one.
    EXPECT_GT(static_cast<double>(both) / either, 0.75) << both << " of " << either << " pixels shared";

    for (const auto& [open, shades] : groundShades) {
        // One shade where the ground is one colour, however many parts of
        // the caster overlap over it (a step either way for rounding)...
        int darkest = 255 * 3, lightest = 0, count = 0;
        for (const auto& [c, n] : shades) {
            const int sum = std::get<0>(c) + std::get<1>(c) + std::get<2>(c);
            darkest = std::min(darkest, sum);
            lightest = std::max(lightest, sum);
            count += n;
        }
        if (count < 20) continue;  // edge pixels where two ground colours meet
        EXPECT_LE(lightest - darkest, 3) << "the ground darkens once under overlapping parts";
        // ... and it is the map's full shadow there.
        const auto found = mapShades.find(open);
        ASSERT_NE(found, mapShades.end());
        auto deepest = found->second.begin();
        for (auto it = found->second.begin(); it != found->second.end(); ++it)
            if (it->second > deepest->second) deepest = it;
        const int mapSum =
            std::get<0>(deepest->first) + std::get<1>(deepest->first) + std::get<2>(deepest->first);
        EXPECT_NEAR(darkest, mapSum, 4) << "the same shade as the map's full shadow";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GroundShadowCaster,
    ::testing::Values(
        Caster{"TurnedBox", [](SunlitYard&) {}},
        Caster{"StandingCapsule",
               [](SunlitYard& y) {
                   Shape(y, MeshLook::Shape::Capsule, {0.4f, 1.6f, 0.4f}, {0.f, 0.8f, 0.f}, {0.f, 0.f, 0.f});
               }},
        Caster{
            "LyingStretchedCapsule",
            [](SunlitYard& y) {
                Shape(y, MeshLook::Shape::Capsule, {0.3f, 1.8f, 0.6f}, {0.f, 0.4f, 0.f}, {0.f, 30.f, 80.f});
            }},
        Caster{"TiltedSquashedBall",
               [](SunlitYard& y) {
                   Shape(y, MeshLook::Shape::Sphere, {1.f, 0.5f, 0.7f}, {0.f, 0.7f, 0.f}, {20.f, 40.f, 10.f});
               }},
        Caster{"BallHighUp",
               [](SunlitYard& y) {
                   Shape(y, MeshLook::Shape::Sphere, {0.6f, 0.6f, 0.6f}, {-0.5f, 1.5f, 0.f}, {0.f, 0.f, 0.f});
               }},
        Caster{
            "TiltedCylinder",
            [](SunlitYard& y) {
                Shape(y, MeshLook::Shape::Cylinder, {0.5f, 1.2f, 0.5f}, {0.f, 0.7f, 0.f}, {30.f, 0.f, 20.f});
            }},
        Caster{"CapsuleOnAStage",
               [](SunlitYard& y) {
                   AddStage(y);
                   Shape(y, MeshLook::Shape::Capsule, {0.4f, 1.4f, 0.4f}, {0.f, 1.1f, 0.f}, {0.f, 0.f, 0.f});
               }},
        Caster{"TwoOverlappingBoxes",
               [](SunlitYard& y) {
                   engine::Object& o = y.scene.CreateObject("SecondBox");
                   o.SetPosition({0.4f, 0.8f, 0.3f});
                   o.AddComponent<MeshLook>(MeshLook::Shape::Box, Vec3(0.9f, 0.12f, 0.1f), Vec3(0.8f));
               }}),
    [](const auto& p) { return std::string(p.param.name); });

// A sun at the horizon would stretch every shadow across the world: the
// ground gets none.
TEST(GroundShadows, NoneUnderASunAtTheHorizon) {
    REQUIRE_GL_WINDOW();
    SunlitYard yard;
    yard.light->GetObject().SetEuler({1.f, 90.f, 0.f});
    yard.Frame();
    ASSERT_TRUE(yard.renderer->Ready()) << yard.renderer->Error();
    EXPECT_EQ(yard.renderer->LastFrame().shadowInstances, 0u);
}

// Which ground a caster stands over (no GL needed).
TEST(GroundReceivers, HeightUnderACaster) {
    engine::GroundReceivers receivers;
    auto slab = [](Vec3 centre, Vec3 size) {
        engine::MeshInstance m;
        EXPECT_TRUE(m.Set(glm::translate(engine::Mat4(1.f), centre), 0, size, Vec3(1.f)));
        return m;
    };
    receivers.Add(slab({0.f, -0.1f, 0.f}, {40.f, 0.2f, 40.f}));  // the grass, top at 0
    receivers.Add(slab({0.f, 0.045f, 0.f}, {2.f, 0.09f, 2.f}));  // a cell, top at 0.09
    receivers.Add(slab({0.5f, 0.02f, 0.f}, {1.f, 0.04f, 1.f}));  // under the cell's edge, top at 0.04
    const struct {
        const char* what;
        Vec3 min, max;
        float height;
    } cases[] = {
        {"a foot on the cell", {-0.1f, 0.09f, -0.1f}, {0.1f, 0.3f, 0.1f}, 0.09f},
        {"a foot sunk into the cell", {-0.1f, 0.05f, -0.1f}, {0.1f, 0.3f, 0.1f}, 0.09f},
        {"a head high over the cell", {-0.1f, 1.5f, -0.1f}, {0.1f, 1.8f, 0.1f}, 0.09f},
        {"a foot on the grass beside the cell", {3.f, 0.f, 0.f}, {3.2f, 0.2f, 0.2f}, 0.f},
        {"below the cell's top, over the lower slab", {0.4f, 0.f, -0.1f}, {0.6f, 0.02f, 0.1f}, 0.04f},
        {"below the cell's top, over the grass only", {-0.6f, -0.05f, -0.1f}, {-0.4f, 0.f, 0.1f}, 0.f},
        {"beyond all ground cover", {50.f, 0.f, 0.f}, {51.f, 1.f, 1.f}, 0.f},
    };
    for (const auto& c : cases) EXPECT_NEAR(receivers.HeightUnder({c.min, c.max}), c.height, 1e-5f) << c.what;
}

}  // namespace
