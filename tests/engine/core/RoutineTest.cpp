// Timed routines: when each kind of wait resumes, and when a routine ends.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Log.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

using engine::Object;
using engine::Routine;
using engine::Scene;

namespace {

// Each value selects one engine wait in Scripted::Script, so a new kind needs a case in that
// switch as well; without one the step would mark again without waiting.
enum class Wait { Seconds, Frames, EndOfFrame };
struct WaitStep {
    Wait kind;
    // Seconds for Wait::Seconds, a whole number of frames for Wait::Frames, and unread for
    // Wait::EndOfFrame.
    float amount = 0.f;
};
// Where a routine step ran: frame number and frame phase (0 outside a frame).
struct Mark {
    // The scene's frameCount at the time of the step. It is 0 until the first Step, so {0, 0}
    // means "ran inside StartRoutine, before any frame".
    std::uint64_t frame;
    int phase;
    bool operator==(const Mark&) const = default;
};
// Lets gtest print marks readably when a comparison of mark lists fails. It has to sit in the same
// namespace as Mark to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Mark& m) {
    return os << "{frame " << m.frame << ", phase " << m.phase << "}";
}

// Runs a scripted list of waits, marking where each step ran.
class Scripted : public engine::Component {
public:
    std::vector<Mark> marks;

    // The list is taken by value so that the coroutine frame owns it. A reference could dangle
    // once the caller's list is gone, while the loop still reads it after each resume. A list of n
    // waits leaves n + 1 marks when it runs to its end.
    Routine Script(std::vector<WaitStep> steps) {
        MarkHere();
        for (const WaitStep& s : steps) {
            switch (s.kind) {
                case Wait::Seconds:
                    co_await engine::WaitSeconds(s.amount);
                    break;
                case Wait::Frames:
                    co_await engine::WaitFrames(static_cast<int>(s.amount));
                    break;
                case Wait::EndOfFrame:
                    co_await engine::WaitEndOfFrame();
                    break;
            }
            MarkHere();
        }
    }
    // Counts one tick per resume, forever.
    Routine Ticker() {
        for (;;) {
            // Counting comes before the wait, so starting the routine already gives one tick: a
            // start and two frames make 3.
            ++ticks;
            co_await engine::WaitFrames(1);
        }
    }
    // Turns its own owner off mid-step, then keeps using its members.
    Routine SwitchSelfOff(bool viaObject) {
        // Moves the rest of the body out of StartRoutine and into the routine phase, so the owner
        // is switched off while the scene is in the middle of resuming this very routine.
        co_await engine::WaitFrames(1);
        ++ticks;
        if (viaObject)
            GetObject().SetActive(false);
        else
            SetEnabled(false);
        // Reads the scene through the owner after it was switched off. The mark {1, 4} shows that
        // the step went on in the same frame and phase.
        marks.push_back({GetScene().GetTime().frameCount, static_cast<int>(GetScene().Phase())});
        ++ticks;
        // The routine gets no further than this wait, because its owner is off by now. Ticks
        // therefore stay at 2.
        co_await engine::WaitFrames(1);
        ++ticks;  // never reached
    }
    int ticks = 0;

private:
    void MarkHere() {
        marks.push_back({GetScene().GetTime().frameCount, static_cast<int>(GetScene().Phase())});
    }
};

// Starts a script from inside the per-frame update of a given frame.
class StartsInUpdate : public Scripted {
public:
    StartsInUpdate(std::uint64_t frame, std::vector<WaitStep> steps)
        : frame_(frame), steps_(std::move(steps)) {}
    // StartRoutine runs the script up to its first wait before it returns, so the first mark
    // carries the update phase: a start in frame 2 gives {2, 3}.
    void OnUpdate() override {
        // Equality makes the script start in one frame only. The script receives a copy of steps_,
        // so the member stays unchanged.
        if (GetScene().GetTime().frameCount == frame_) StartRoutine(Script(steps_));
    }

private:
    std::uint64_t frame_;
    std::vector<WaitStep> steps_;
};

// Integer values of the scene's Phase() as they appear in marks. They must follow the scene's own
// numbering, or the expected lists below no longer match.
constexpr int kUpdate = 3, kRoutines = 4, kEndOfFrame = 6;

struct RoutineCase {
    const char* name;
    float dt;
    std::uint64_t startInUpdateOf;  // 0: started between frames, before frame 1
    std::vector<WaitStep> steps;
    std::vector<Mark> expected;
};

class RoutineTiming : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(RoutineTiming, ResumesWhereTheWaitSays) {
    const RoutineCase& c = GetParam();
    testing_support::TestWorld world;
    Object& o = world.scene.CreateObject("Owner");
    // A base pointer, so both ways of starting are checked through the same list of marks. The
    // object owns the component.
    Scripted* s;
    // An update sees frame 1 at the earliest, so a start before frame 1 has to be made here,
    // directly.
    if (c.startInUpdateOf == 0) {
        s = &o.AddComponent<Scripted>();
        s->StartRoutine(s->Script(c.steps));
    } else {
        s = &o.AddComponent<StartsInUpdate>(c.startInUpdateOf, c.steps);
    }
    // The latest resume expected in the table is in frame 7. The frames after it would expose a
    // late or repeated resume, and give each script time to finish.
    world.Step(12, c.dt);
    EXPECT_EQ(s->marks, c.expected);
    // A routine that ran to its end must also have left the scene's list of active routines.
    EXPECT_EQ(world.scene.Routines().ActiveCount(), 0u);
}

const WaitStep kEof{Wait::EndOfFrame};
WaitStep Secs(float t) {
    return {Wait::Seconds, t};
}
WaitStep Frames(int n) {
    return {Wait::Frames, static_cast<float>(n)};
}

// Seconds resume in the first routine phase at which enough time has passed: with steps of 0.1, a
// wait of 0.25 is not over at 0.2 in frame 2 but is at 0.3 in frame 3. Waits begun in an update
// count from that frame, so 0.5 seconds from frame 2 end in frame 7. The boundary case is
// sensitive to rounding: three steps of 0.1f summed in double come to slightly less than 0.3f, yet
// frame 3 is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineTiming,
    ::testing::Values(
        RoutineCase{"FirstStepRunsAtOnce", 0.1f, 0, {}, {{0, 0}}},
        RoutineCase{
            "ZeroSecondsIsNextFrame", 0.1f, 0, {Secs(0), Secs(0)}, {{0, 0}, {1, kRoutines}, {2, kRoutines}}},
        RoutineCase{"ZeroSecondsFromAnUpdateIsNextFrame", 0.1f, 2, {Secs(0)}, {{2, kUpdate}, {3, kRoutines}}},
        RoutineCase{"SecondsOnAFrameBoundary", 0.1f, 0, {Secs(0.3f)}, {{0, 0}, {3, kRoutines}}},
        RoutineCase{"SecondsBetweenFrames", 0.1f, 0, {Secs(0.25f)}, {{0, 0}, {3, kRoutines}}},
        RoutineCase{"SecondsShorterThanAFrame", 0.1f, 0, {Secs(0.01f)}, {{0, 0}, {1, kRoutines}}},
        RoutineCase{"SecondsCountFromTheStart", 0.1f, 2, {Secs(0.5f)}, {{2, kUpdate}, {7, kRoutines}}},
        RoutineCase{"SecondsAtSixtyFramesASecond", 1.f / 60.f, 0, {Secs(0.1f)}, {{0, 0}, {6, kRoutines}}},
        RoutineCase{
            "SecondsChained", 0.1f, 0, {Secs(0.2f), Secs(0.3f)}, {{0, 0}, {2, kRoutines}, {5, kRoutines}}},
        RoutineCase{"OneFrame", 0.1f, 0, {Frames(1), Frames(1)}, {{0, 0}, {1, kRoutines}, {2, kRoutines}}},
        RoutineCase{"SeveralFrames", 0.1f, 2, {Frames(3)}, {{2, kUpdate}, {5, kRoutines}}},
        RoutineCase{"ZeroFramesCountsAsOne", 0.1f, 2, {Frames(0)}, {{2, kUpdate}, {3, kRoutines}}},
        RoutineCase{"EndOfFrameFromAnUpdateIsThisFrame", 0.1f, 2, {kEof}, {{2, kUpdate}, {2, kEndOfFrame}}},
        RoutineCase{"EndOfFrameLoopAdvancesOncePerFrame",
                    0.1f,
                    2,
                    {kEof, kEof, kEof},
                    {{2, kUpdate}, {2, kEndOfFrame}, {3, kEndOfFrame}, {4, kEndOfFrame}}},
        RoutineCase{"EndOfFrameFromTheRoutinePhaseIsThisFrame",
                    0.1f,
                    0,
                    {Frames(1), kEof},
                    {{0, 0}, {1, kRoutines}, {1, kEndOfFrame}}},
        RoutineCase{"FrameWaitFromTheEndOfFrame",
                    0.1f,
                    2,
                    {kEof, Frames(1)},
                    {{2, kUpdate}, {2, kEndOfFrame}, {3, kRoutines}}}),
    [](const ::testing::TestParamInfo<RoutineCase>& p) { return std::string(p.param.name); });

class Routines : public ::testing::Test {
protected:
    // Creates a new object on each call and points owner at it, so a second component on the same
    // object must be added through owner instead.
    Scripted& Make() {
        owner = &world.scene.CreateObject("Owner");
        return owner->AddComponent<Scripted>();
    }
    testing_support::TestWorld world;
    Object* owner = nullptr;
};

}  // namespace

TEST_F(Routines, EndWhenTheOwnerIsDisabledAndNeverComeBack) {
    struct Case {
        const char* how;
        // The first ends the routines, the second undoes its cause. Undoing it is what tells an
        // ended routine from one that was merely paused.
        std::function<void(Scripted&)> stop, restore;
    };
    const std::vector<Case> cases{
        {"component disabled", [](Scripted& s) { s.SetEnabled(false); },
         [](Scripted& s) { s.SetEnabled(true); }},
        {"object deactivated", [](Scripted& s) { s.GetObject().SetActive(false); },
         [](Scripted& s) { s.GetObject().SetActive(true); }},
        {"parent deactivated",
         [](Scripted& s) {
             // The owner's own active flag is left alone here; only its parent is switched off, so
             // routines must also end when activity is lost through an ancestor.
             Object& parent = s.GetScene().CreateObject("Parent");
             s.GetObject().SetParent(&parent);
             parent.SetActive(false);
         },
         [](Scripted& s) { s.GetObject().Parent()->SetActive(true); }},
        {"stopped", [](Scripted& s) { s.StopAllRoutines(); }, [](Scripted&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A world for each case keeps the active count free of routines from the case before.
        testing_support::TestWorld w;
        Scripted& s = w.scene.CreateObject("Owner").AddComponent<Scripted>();
        s.StartRoutine(s.Ticker());
        w.Step(2);
        EXPECT_EQ(s.ticks, 3);
        c.stop(s);
        // No frame has run since the stop, so the routines must be dropped within the call itself.
        EXPECT_EQ(w.scene.Routines().ActiveCount(), 0u);
        c.restore(s);
        w.Step(3);
        EXPECT_EQ(s.ticks, 3);
    }
}

TEST_F(Routines, EndWhenTheOwnerIsDestroyed) {
    Scripted& s = Make();
    s.StartRoutine(s.Ticker());
    // Tells whether the component is gone without touching its memory; the reference s must not be
    // used once the step has removed it.
    engine::Weak<Scripted> weak(&s);
    world.scene.Destroy(*owner);
    world.Step();  // still there this frame; removed at its end
    EXPECT_FALSE(weak);
    EXPECT_EQ(world.scene.Routines().ActiveCount(), 0u);
    world.Step(3);  // nothing may resume on the freed component (sanitizer build)
}

TEST_F(Routines, RoutineThatSwitchesItsOwnerOffMidStepIsSafe) {
    for (bool viaObject : {false, true}) {
        SCOPED_TRACE(viaObject ? "object" : "component");
        testing_support::TestWorld w;
        Scripted& s = w.scene.CreateObject("Owner").AddComponent<Scripted>();
        s.StartRoutine(s.SwitchSelfOff(viaObject));
        // The switch happens in frame 1. The other three frames give the routine chances to resume
        // wrongly, which would raise ticks to 3.
        w.Step(4);
        EXPECT_EQ(s.ticks, 2) << "the step finishes, the routine never resumes";
        EXPECT_EQ(s.marks, (std::vector<Mark>{{1, kRoutines}}));
        EXPECT_EQ(w.scene.Routines().ActiveCount(), 0u);
    }
}

TEST_F(Routines, StartingOnADisabledComponentWarnsAndRunsNothing) {
    Scripted& s = Make();
    s.SetEnabled(false);
    engine::LogCapture log;
    // Ticker counts before its first wait, so zero ticks show that neither creating the routine
    // nor the refused start ran any of its body.
    s.StartRoutine(s.Ticker());
    EXPECT_EQ(s.ticks, 0);
    EXPECT_EQ(world.scene.Routines().ActiveCount(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "disabled component"));
}

TEST_F(Routines, RoutinesOfOneOwnerStopTogetherOthersGoOn) {
    Scripted& a = Make();
    // On the same object as a, so the test shows that routines belong to the component that
    // started them and not to the object.
    Scripted& b = owner->AddComponent<Scripted>();
    a.StartRoutine(a.Ticker());
    a.StartRoutine(a.Ticker());
    b.StartRoutine(b.Ticker());
    world.Step();
    a.SetEnabled(false);
    world.Step(2);
    // Both totals are 4 for different reasons: a has two routines with a start and one frame each,
    // b has one routine with a start and three frames.
    EXPECT_EQ(a.ticks, 4);
    EXPECT_EQ(b.ticks, 4);
    EXPECT_EQ(world.scene.Routines().ActiveCount(), 1u);
}
