// What each animator flag makes a character's bones do, and which pose wins
// when several flags are set.
#include <algorithm>
#include <functional>

#include "PoseRigWorld.h"

namespace anim_test {
namespace {

using engine::WeaponGrip;
using Track = std::vector<Snapshot>;

// Make files each bone under its role's numeric value and Take copies slot by slot, so the same
// cast finds a role's entry in a Snapshot.
constexpr std::size_t Index(PoseRole r) {
    return static_cast<std::size_t>(r);
}
float PelvisHeight(const Snapshot& s) {
    return s.position[Index(PoseRole::Pelvis)].y;
}

template <class Fn>
float RangeOf(const Track& t, Fn&& value) {
    // Starts beyond any real reading, so the first snapshot sets both ends. An empty track would
    // give -2e9, which fails a lower bound but meets an upper one.
    float lo = 1e9f, hi = -1e9f;
    for (const Snapshot& s : t) {
        lo = std::min(lo, value(s));
        hi = std::max(hi, value(s));
    }
    return hi - lo;
}

template <class Fn>
bool Always(const Track& t, Fn&& holds) {
    return std::all_of(t.begin(), t.end(), holds);
}

// Times value rises through level.
template <class Fn>
int Crossings(const Track& t, float level, Fn&& value) {
    int n = 0;
    // Strictly below, then at or above: staying on the level counts once, and a track that starts
    // above it counts nothing until it has dipped. With level 0.3 the readings 0.1, 0.3, 0.5, 0.2,
    // 0.4 give 2.
    for (std::size_t i = 1; i < t.size(); ++i) n += value(t[i - 1]) < level && value(t[i]) >= level;
    return n;
}

// Two seconds of each pose, after half a second to blend in and settle.
TEST_F(PoseRigWorld, EachFlagShowsItsPose) {
    struct Case {
        const char* what;
        std::vector<const char*> flags;
        WeaponGrip grip;
        std::function<void(const Track& t, const Snapshot& rest)> check;
    };
    const Case cases[] = {
        {"idle breathes close to the rest pose",
         {},
         WeaponGrip::Melee,
         [](const Track& t, const Snapshot& rest) {
             for (const Snapshot& s : t) EXPECT_LT(LargestTurn(s, rest), 6.f);
             EXPECT_GT(RangeOf(t, PelvisHeight), 0.002f) << "the chest rises and falls";
             EXPECT_LT(RangeOf(t, PelvisHeight), 0.03f);
         }},
        {"running swings legs and arms opposite, bobbing and leaning forward",
         {"IsRunning"},
         WeaponGrip::Melee,
         [](const Track& t, const Snapshot&) {
             EXPECT_GT(RangeOf(t, [](const Snapshot& s) { return Swing(s, PoseRole::LegL); }), 50.f);
             // The other limbs are read in the very frame where the left leg is furthest forward,
             // so this checks their timing against each other, not just how far each one swings.
             const auto front =
                 std::max_element(t.begin(), t.end(), [](const Snapshot& a, const Snapshot& b) {
                     return Swing(a, PoseRole::LegL) < Swing(b, PoseRole::LegL);
                 });
             EXPECT_LT(Swing(*front, PoseRole::LegR), -20.f) << "the other leg is behind";
             EXPECT_LT(Swing(*front, PoseRole::ArmL), -15.f) << "the arm on its side is behind";
             EXPECT_GT(Swing(*front, PoseRole::ArmR), 15.f);
             EXPECT_GT(RangeOf(t, PelvisHeight), 0.02f);
             EXPECT_TRUE(Always(t, [](const Snapshot& s) {
                 // The torso's up axis leans towards +z by the sine of the angle, so 0.08 asks for
                 // about 4.6 degrees in every frame.
                 return (s.world[Index(PoseRole::Torso)] * Vec3(0.f, 1.f, 0.f)).z > 0.08f;
             })) << "the torso leans forward";
         }},
        {"a melee fight swings the right arm overhead again and again",
         {"IsFight"},
         WeaponGrip::Melee,
         [](const Track& t, const Snapshot&) {
             // Past 120 degrees the arm is well above the horizontal; two rises within two seconds
             // show that the swing repeats by itself.
             EXPECT_GE(Crossings(t, 120.f, [](const Snapshot& s) { return Swing(s, PoseRole::ArmR); }), 2);
             // Negated so that a fall counts as a rise: an arm going from 35 to 25 degrees reads
             // as -35 to -25 and crosses -30.
             EXPECT_GE(Crossings(t, -30.f, [](const Snapshot& s) { return -Swing(s, PoseRole::ArmR); }), 2)
                 << "and brings it down in front";
         }},
        {"a fire fight raises both arms to aim forward",
         {"IsFight"},
         WeaponGrip::Firearm,
         [](const Track& t, const Snapshot&) {
             EXPECT_TRUE(Always(t, [](const Snapshot& s) {
                 // Above 0.9 along an axis means within about 26 degrees of it.
                 return Pointing(s, PoseRole::ArmL).z > 0.9f && Pointing(s, PoseRole::ArmR).z > 0.9f;
             }));
             EXPECT_TRUE(Always(t, [](const Snapshot& s) { return Pointing(s, PoseRole::LegL).y < -0.9f; }));
         }},
        {"grabbed, arms go up and the legs dangle loosely",
         {"IsGrabbed"},
         WeaponGrip::Melee,
         [](const Track& t, const Snapshot&) {
             EXPECT_TRUE(Always(t, [](const Snapshot& s) {
                 // Looser than the aim: 0.7 allows about 45 degrees off straight up, and 0.8 for
                 // the legs about 37 off straight down, which leaves room to dangle.
                 return Pointing(s, PoseRole::ArmL).y > 0.7f && Pointing(s, PoseRole::ArmR).y > 0.7f;
             }));
             EXPECT_TRUE(Always(t, [](const Snapshot& s) {
                 return Pointing(s, PoseRole::LegL).y < -0.8f && Pointing(s, PoseRole::LegR).y < -0.8f;
             }));
             EXPECT_GT(RangeOf(t, [](const Snapshot& s) { return Swing(s, PoseRole::LegL); }), 10.f)
                 << "swinging";
         }},
        {"the final dance loops, raising each arm in turn",
         {"IsFinalDance"},
         WeaponGrip::Melee,
         [](const Track& t, const Snapshot&) {
             for (PoseRole arm : {PoseRole::ArmL, PoseRole::ArmR})
                 EXPECT_GE(Crossings(t, 0.3f, [&](const Snapshot& s) { return Pointing(s, arm).y; }), 1);
             // Two seconds hold at least two loops: the second repeats the first.
             const std::size_t loop = kFps;  // frames in a second-long loop
             // With 120 snapshots i runs from 0 to 56 in sevens, nine pairs spread over the loop;
             // the bound keeps i + loop inside the track.
             for (std::size_t i = 0; i + loop < t.size(); i += 7)
                 EXPECT_LT(LargestTurn(t[i], t[i + loop]), 0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Character ch = Make(c.what);
        // Taken before the first frame, while the bones still stand as Make placed them.
        const Snapshot rest = Take(ch);
        ch.rig->weaponGrip = c.grip;
        ch.Show(c.flags);
        w.Step(kFps / 2);
        c.check(Record(ch, 2 * kFps), rest);
        w.scene.Destroy(*ch.body);
        // A removal is carried out at the end of a frame, so this step clears the character away
        // before the next case builds its own.
        w.Step();
    }
}

// The winning flag alone poses the body exactly as the combination does, and
// without it the pose is clearly another.
TEST_F(PoseRigWorld, GrabbedOutranksDanceOutranksFightOutranksRunning) {
    struct Case {
        std::vector<const char*> all;
        std::vector<const char*> winner;
        std::vector<const char*> rest;  // all without the winner
        WeaponGrip grip;
    };
    // The rows drop one winner after another, which walks down the whole order. Fight over running
    // comes twice because the grip decides which fight pose IsFight shows.
    const Case cases[] = {
        {{"IsRunning", "IsFight", "IsFinalDance", "IsGrabbed"},
         {"IsGrabbed"},
         {"IsRunning", "IsFight", "IsFinalDance"},
         WeaponGrip::Melee},
        {{"IsRunning", "IsFight", "IsFinalDance"},
         {"IsFinalDance"},
         {"IsRunning", "IsFight"},
         WeaponGrip::Firearm},
        {{"IsRunning", "IsFight"}, {"IsFight"}, {"IsRunning"}, WeaponGrip::Melee},
        {{"IsRunning", "IsFight"}, {"IsFight"}, {"IsRunning"}, WeaponGrip::Firearm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(*c.winner.begin()) + " wins over " + std::to_string(c.rest.size()) +
                     " flags");
        // All three share a scene and are stepped together, so each comparison is of the same
        // moment. LargestTurn reads local rotations, so standing 2 metres apart makes no
        // difference.
        const Character all = Make("All", 0.f), winner = Make("Winner", 2.f), rest = Make("Rest", 4.f);
        for (const Character* ch : {&all, &winner, &rest}) ch->rig->weaponGrip = c.grip;
        all.Show(c.all);
        winner.Show(c.winner);
        rest.Show(c.rest);
        float worstMatch = 0.f, mostApart = 0.f;
        // Compared from the first frame, without settling: the combination must match its winner
        // during the blend-in too.
        for (int frame = 0; frame < kFps; ++frame) {
            w.Step();
            worstMatch = std::max(worstMatch, LargestTurn(Take(all), Take(winner)));
            // Only the largest gap counts, as all three leave the same rest pose and start out
            // alike.
            mostApart = std::max(mostApart, LargestTurn(Take(all), Take(rest)));
        }
        EXPECT_LT(worstMatch, 0.1f);  // math::Angle reads a few hundredths between equal rotations
        EXPECT_GT(mostApart, 20.f);
        for (const Character* ch : {&all, &winner, &rest}) w.scene.Destroy(*ch->body);
        w.Step();
    }
}

}  // namespace
}  // namespace anim_test
