// How a burst's particles move and when it is over (no GL needed).
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Object.h"
#include "engine/render/ParticleBurst.h"
#include "support/TestWorld.h"

namespace {

using engine::ParticleBurst;
using engine::Vec3;
using testing_support::TestWorld;

// One row of the table: the three numbers go straight into the burst, and the predicate is then
// asked about every particle by itself.
struct Motion {
    const char* name;
    float speed, spread, gravity;
    // Holds for every particle after a third of the lifetime.
    std::function<bool(const ParticleBurst::Particle&)> holds;
};

// GoogleTest finds this through the namespace of Motion, so it has to stay beside the struct.
// Without it a failure would not show the case by its name.
void PrintTo(const Motion& m, std::ostream* os) {
    *os << m.name;
}

class BurstMotion : public ::testing::TestWithParam<Motion> {};

TEST_P(BurstMotion, ParticlesMoveAsSet) {
    const Motion m = GetParam();
    TestWorld world;
    engine::Object& o = world.scene.CreateObject("Burst");
    o.SetPosition({5.f, 1.f, -3.f});
    auto& burst = o.AddComponent<ParticleBurst>();
    burst.count = 40;
    burst.speed = m.speed;
    burst.spread = m.spread;
    burst.gravity = m.gravity;
    burst.lifetime = 0.9f;
    // Eighteen steps making 0.3 s means 60 steps a second. That is a third of the 0.9 s lifetime,
    // so all 40 particles must still be alive.
    world.Step(18);  // 0.3 s
    ASSERT_EQ(burst.LiveCount(), 40u);
    for (const auto& p : burst.Particles()) {
        EXPECT_TRUE(m.holds(p)) << "offset (" << p.offset.x << ", " << p.offset.y << ", " << p.offset.z
                                << ")";
        // A live particle has to show, but its drawn size may not exceed the size set on the
        // burst.
        EXPECT_GT(burst.DrawSize(p), 0.f);
        EXPECT_LE(burst.DrawSize(p), burst.size);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BurstMotion,
    ::testing::Values(
        Motion{"NoSpreadGoesStraightUp", 3.f, 0.f, 0.f,
               [](const auto& p) {
                   // Offsets are measured from the burst and not from the world's origin: the
                   // object stands at (5, 1, -3), yet x and z must stay near zero. At a steady
                   // speed of 3 the height after 0.3 s would be 0.9, well over the 0.2 asked for.
                   return p.offset.y > 0.2f && std::abs(p.offset.x) < 1e-3f && std::abs(p.offset.z) < 1e-3f;
               }},
        Motion{"NegativeGravityFloatsUp", 0.f, 180.f, -3.f, [](const auto& p) { return p.offset.y > 0.05f; }},
        Motion{"GravityPullsDown", 0.f, 180.f, 9.81f, [](const auto& p) { return p.offset.y < -0.05f; }},
        Motion{"UpperHalfStaysAbove", 3.f, 90.f, 0.f, [](const auto& p) { return p.offset.y >= 0.f; }},
        Motion{"SpeedBoundsTheDistance", 2.f, 180.f, 0.f,
               [](const auto& p) {
                   // A speed of 2 for 0.3 s covers at most 0.6, plus a little for rounding. The
                   // lower bound catches particles that stay where they were thrown.
                   return glm::length(p.offset) <= 2.f * 0.3f + 1e-3f && glm::length(p.offset) > 0.05f;
               }}),
    [](const auto& p) { return std::string(p.param.name); });

// Follows one component through a whole life and into a second one, so the order of the steps
// matters: the second burst is compared with what the first left behind.
TEST(ParticleBurst, SpawnsOnEveryEnableAndEndsAfterItsLifetime) {
    TestWorld world;
    engine::Object& o = world.scene.CreateObject("Burst");
    auto& burst = o.AddComponent<ParticleBurst>();
    burst.count = 10;
    burst.lifetime = 0.5f;
    EXPECT_TRUE(burst.Armed()) << "enabled on creation";
    EXPECT_EQ(burst.LiveCount(), 0u) << "thrown at its first update, with the fields set by then";
    world.Step();
    EXPECT_EQ(burst.LiveCount(), 10u);
    // With the step before, this makes 30 updates, or 0.5 s at 60 a second, and the burst may not
    // be over yet. It has to be over within the next two updates.
    world.Step(29);
    EXPECT_FALSE(burst.Finished());
    world.Step(2);
    EXPECT_TRUE(burst.Finished());
    EXPECT_EQ(burst.LiveCount(), 0u);
    for (const auto& p : burst.Particles()) EXPECT_EQ(burst.DrawSize(p), 0.f);

    // Taken after the end of the burst, so the list must still hold its dead particles here;
    // front() on an empty list is undefined. It is a copy because the next burst may overwrite the
    // entry.
    const auto first = burst.Particles().front().velocity;
    // The component's own switch is left alone: turning the object off and on has to count as an
    // enable too.
    o.SetActive(false);
    o.SetActive(true);
    world.Step();
    EXPECT_EQ(burst.LiveCount(), 10u) << "a new burst";
    EXPECT_NE(burst.Particles().front().velocity, first) << "thrown differently from the last one";
}

// Both bursts keep their default fields and sit in separate worlds, under different object names.
// The velocities are compared exactly, so anything that varies between worlds or objects must stay
// out of the throw.
TEST(ParticleBurst, SameSeedSameBurst) {
    TestWorld a, b;
    auto& x = a.scene.CreateObject("A").AddComponent<ParticleBurst>();
    auto& y = b.scene.CreateObject("B").AddComponent<ParticleBurst>();
    a.Step();
    b.Step();
    ASSERT_FALSE(x.Particles().empty());
    ASSERT_EQ(x.Particles().size(), y.Particles().size());
    for (std::size_t i = 0; i < x.Particles().size(); ++i)
        EXPECT_EQ(x.Particles()[i].velocity, y.Particles()[i].velocity);
}

}  // namespace
