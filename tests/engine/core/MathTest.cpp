// World conventions: Euler angles, look rotations, stepping helpers and the
// left-handed view.
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Math, EulerRoundTripsThroughToEulerIntoZeroTo360) {
    const std::vector<Vec3> angles{
        {0, 0, 0},       {30, 0, 0},     {0, 45, 0},  {0, 0, 60},    {10, 20, 30},
        {-10, -20, -30}, {80, 170, 5},   {0, 270, 0}, {45, 359, 90}, {300, 0, 0},
        {0, -90, 180},   {89.f, 10, 20}, {90, 30, 0}, {-90, 0, 40},  {720, 0, 0},
    };
    for (const Vec3& a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
        const Quat q = math::Euler(a);
        const Vec3 back = math::ToEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
        EXPECT_LT(math::Angle(math::Euler(back), q), 0.05f);
    }
    // Plain angles read back as themselves.
    ExpectNear(math::ToEuler(math::Euler(10, 20, 30)), {10, 20, 30}, 1e-3f);
    ExpectNear(math::ToEuler(math::Euler(-10, -20, -30)), {350, 340, 330}, 1e-3f);
    ExpectNear(math::ToEuler(math::Euler(0, 0, 0)), {0, 0, 0});
}

TEST(Math, EulerAppliesZThenXThenY) {
    // A point on +x: z 90 takes it to +y, then x 90 takes +y to +z, then y 90
    // takes +z to +x.
    ExpectNear(math::Euler(90, 90, 90) * Vec3(1, 0, 0), {1, 0, 0});
    ExpectNear(math::Euler(0, 0, 90) * Vec3(1, 0, 0), {0, 1, 0});
    ExpectNear(math::Euler(90, 0, 0) * Vec3(0, 1, 0), {0, 0, 1});
    // Forward turned by yaw 90 points along +x (left-handed, y up).
    ExpectNear(math::Euler(0, 90, 0) * math::kForward, {1, 0, 0});
    ExpectNear(math::Euler(0, -90, 0) * math::kForward, {-1, 0, 0});
    ExpectNear(math::Euler(-90, 0, 0) * math::kForward, {0, 1, 0});  // negative pitch looks up
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
    struct Case {
        Vec3 forward, up;
    };
    const std::vector<Case> cases{
        {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
        {{3, 4, -5}, {0, 1, 0}}, {{0, -2, 0}, {0, 1, 0}},  // straight down: parallel to up
        {{0, 1, 0}, {0, 1, 0}},  {{1, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        const Quat q = math::LookRotation(c.forward, c.up);
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
        ExpectNear(q * math::kForward, glm::normalize(c.forward));
        const Vec3 up = q * math::kUp;
        const Vec3 right = q * math::kRight;
        EXPECT_NEAR(glm::dot(up, q * math::kForward), 0.f, 1e-5f);
        // Left-handed: right = up x forward.
        ExpectNear(glm::cross(up, q * math::kForward), right);
        if (glm::length(glm::cross(c.up, c.forward)) > 1e-3f) {
            EXPECT_GT(glm::dot(up, c.up), 0.f);
        }
    }
    ExpectNear(math::LookRotation({0, 0, -1}) * math::kRight, {-1, 0, 0});
    EXPECT_EQ(math::LookRotation(Vec3(0.f)), math::Identity());
}

TEST(Math, MoveTowardsStopsAtTheTarget) {
    ExpectNear(math::MoveTowards(Vec3(0), Vec3(10, 0, 0), 3.f), {3, 0, 0});
    ExpectNear(math::MoveTowards(Vec3(0), Vec3(3, 4, 0), 2.5f), {1.5f, 2.f, 0});  // straight line
    ExpectNear(math::MoveTowards(Vec3(0), Vec3(1, 0, 0), 5.f), {1, 0, 0});
    ExpectNear(math::MoveTowards(Vec3(2), Vec3(2), 1.f), Vec3(2));
    EXPECT_FLOAT_EQ(math::MoveTowards(1.f, 5.f, 1.5f), 2.5f);
    EXPECT_FLOAT_EQ(math::MoveTowards(1.f, -5.f, 1.5f), -0.5f);
    EXPECT_FLOAT_EQ(math::MoveTowards(1.f, 1.2f, 1.5f), 1.2f);
    EXPECT_FLOAT_EQ(math::Distance({1, 2, 3}, {4, 6, 3}), 5.f);
}

TEST(Math, RotateTowardsTurnsByAtMostTheStep) {
    const Quat from = math::Identity(), to = math::Euler(0, 90, 0);
    EXPECT_NEAR(math::Angle(math::RotateTowards(from, to, 30.f), from), 30.f, 1e-2f);
    EXPECT_LT(math::Angle(math::RotateTowards(from, to, 120.f), to), 1e-2f);
    EXPECT_NEAR(math::Angle(from, to), 90.f, 1e-3f);
}

TEST(Math, LookAtLHIsLeftHanded) {
    // A camera behind the origin looking down +z sees a point ahead at +z
    // depth, and a point on world +x on its right.
    const engine::Mat4 view = math::LookAtLH({0, 0, -10}, {0, 0, 0});
    ExpectNear(Vec3(view * engine::Vec4(0, 0, 0, 1)), {0, 0, 10});
    ExpectNear(Vec3(view * engine::Vec4(2, 3, 0, 1)), {2, 3, 10});
    // Looking down -z (as along a course), world +x is on the camera's left.
    const engine::Mat4 back = math::LookAtLH({0, 0, 0}, {0, 0, -1});
    ExpectNear(Vec3(back * engine::Vec4(1, 0, -5, 1)), {-1, 0, 5});
    // The perspective keeps points ahead inside the depth range.
    const engine::Vec4 clip = math::PerspectiveLH(60.f, 1.f, 0.1f, 100.f) * engine::Vec4(0, 0, 10, 1);
    EXPECT_GT(clip.w, 0.f);
    EXPECT_GT(clip.z / clip.w, -1.f);
    EXPECT_LT(clip.z / clip.w, 1.f);
}
