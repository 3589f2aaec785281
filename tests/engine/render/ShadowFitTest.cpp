// The shadow map's box holds the whole near part of the view, from any
// camera the game uses, and moves in whole texels so that shadow edges do
// not crawl while the camera travels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ShadowFit.h"

namespace {

using engine::Mat4;
using engine::Quat;
using engine::ShadowFit;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;

constexpr float kFov = 60.f, kWidthOverHeight = 540.f / 960.f, kNear = 0.1f, kDistance = 32.f, kReach = 60.f;
constexpr int kMap = 2048;
const Vec3 kLight = glm::normalize(Vec3(0.3f, -0.8f, -0.5f));

ShadowFit FitAt(const Vec3& position, const Quat& rotation) {
    return ShadowFit::Fit(position, rotation, kFov, kWidthOverHeight, kNear, kDistance, kLight, kReach, kMap);
}

struct Pose {
    const char* name;
    Vec3 position;
    Vec3 euler;
};

void PrintTo(const Pose& p, std::ostream* os) {
    *os << p.name;
}

class ShadowFitPose : public ::testing::TestWithParam<Pose> {};

TEST_P(ShadowFitPose, HoldsTheNearViewAndCastersTowardTheSun) {
    const Pose pose = GetParam();
    const Quat rotation = math::Euler(pose.euler);
    const ShadowFit fit = FitAt(pose.position, rotation);
    const float tanHalf = std::tan(glm::radians(kFov) * 0.5f);
    for (float depth : {kNear, kDistance})
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f}) {
                const Vec3 local(sx * tanHalf * kWidthOverHeight * depth, sy * tanHalf * depth, depth);
                const Vec3 corner = pose.position + rotation * local;
                const Vec4 clip = fit.viewProj * Vec4(corner, 1.f);
                EXPECT_LE(std::fabs(clip.x), 1.f) << "corner at depth " << depth;
                EXPECT_LE(std::fabs(clip.y), 1.f) << "corner at depth " << depth;
                EXPECT_LE(std::fabs(clip.z), 1.f) << "corner at depth " << depth;
                // A caster 50 m up toward the sun from the corner still lands in the map.
                const Vec4 caster = fit.viewProj * Vec4(corner - kLight * 50.f, 1.f);
                EXPECT_GE(caster.z, -1.f) << "caster above a corner at depth " << depth;
            }
}

INSTANTIATE_TEST_SUITE_P(GameCameras, ShadowFitPose,
                         ::testing::Values(Pose{"Lobby", {0.f, 8.2f, 8.9f}, {55.f, 180.f, 0.f}},
                                           Pose{"Run", {0.f, 4.5f, -40.f}, {35.f, 180.f, 0.f}},
                                           Pose{"Dance", {0.f, 1.6f, -120.f}, {10.f, 0.f, 0.f}},
                                           Pose{"StraightDown", {3.f, 20.f, 0.f}, {90.f, 0.f, 0.f}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ShadowFit, MovesInWholeTexels) {
    const Quat rotation = math::Euler({35.f, 180.f, 0.f});
    const ShadowFit a = FitAt({0.f, 4.5f, 0.f}, rotation);
    // A fixed world point seen through both fits lands on the same spot
    // within its texel however far the camera moved.
    const Vec3 probe(1.234f, 0.f, -5.678f);
    for (float step : {0.013f, 0.21f, 3.7f}) {
        const ShadowFit b = FitAt({step * 0.3f, 4.5f, -step}, rotation);
        EXPECT_NEAR(a.texelWorld, b.texelWorld, 1e-6f) << "the map's size depends on the lens only";
        const Vec4 pa = a.viewProj * Vec4(probe, 1.f), pb = b.viewProj * Vec4(probe, 1.f);
        for (int axis = 0; axis < 2; ++axis) {
            const float shift = (pb[axis] - pa[axis]) * 0.5f * kMap;  // in texels
            EXPECT_NEAR(shift, std::round(shift), 0.02f) << "camera step " << step << ", axis " << axis;
        }
    }
}

}  // namespace
