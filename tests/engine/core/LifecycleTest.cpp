// Building, created / enabled / first frame, activity, type search and
// re-parenting.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/ProbeFixture.h"

using engine::Object;
using engine::Scene;
using testing_support::Journal;
using testing_support::Probe;
using Lines = std::vector<std::string>;

// Scenes are filled with probe components that write each callback to a shared journal, and the
// tests compare its lines with the expected order. Objects come from build lists, templates or
// direct calls; building or activating them leads to created and enabled, and stepping the world
// adds first frames, updates and late updates. Many tests clear the journal after the setup, so
// that only the step under test is compared. Others check type searches, world placement after
// re-parenting, and when destruction and scene loads take effect within a frame.
class Lifecycle : public testing_support::ProbeFixture {};

namespace {

// Another type for type searches.
class Feature : public Probe {
public:
    using Probe::Probe;
};

}  // namespace

// ---------------------------------------------------------------- building

TEST_F(Lifecycle, SceneBuildCreatesEveryRootBeforeEnablingAny) {
    Feature* seenFeature = nullptr;
    bool featureCreatedBeforeLogicEnabled = false;
    scene.SetBuildList({[&](Scene& s) {
        Object& logic = s.CreateObject("Logic");
        Probe& p = Add(logic, "logic");
        // When this runs, Feature has already been added, although it comes later in the build
        // function. The result is kept so that the enabled handler can ask whether that component
        // was created by then.
        p.onCreated = [&](Probe& self) { seenFeature = self.GetScene().FindObjectOfType<Feature>(); };
        p.onEnabled = [&](Probe&) {
            featureCreatedBeforeLogicEnabled = seenFeature && seenFeature->IsCreated();
        };
        Object& board = s.CreateObject("Board");
        board.AddComponent<Feature>(journal, "feature");
        Add(board.AddChild("Cell"), "cell");
    }});
    scene.LoadInitialScene();

    ASSERT_NE(seenFeature, nullptr) << "a component must find a feature built after it";
    EXPECT_TRUE(featureCreatedBeforeLogicEnabled);
    // All created lines come before the first enabled line, and both groups follow the hierarchy:
    // Logic, Board, then Board's child.
    EXPECT_EQ(journal.lines, (Lines{"logic.created", "feature.created", "cell.created", "logic.enabled",
                                    "feature.enabled", "cell.enabled"}));
}

TEST_F(Lifecycle, BuildRunsInHierarchyOrderNotCreationOrder) {
    // The child is made first and only then moved under its parent; the
    // created and enabled steps still follow the finished hierarchy.
    scene.SetBuildList({[&](Scene& s) {
        Object& child = s.CreateObject("Child");
        Add(child, "child");
        Object& parent = s.CreateObject("Parent");
        Add(parent, "parent");
        // After the move the roots are Parent and Other, with Child below Parent. A walk in
        // creation order would put child first in both lists.
        child.SetParent(&parent, false);
        Add(s.CreateObject("Other"), "other");
    }});
    scene.LoadInitialScene();
    EXPECT_EQ(journal.Who("created"), (Lines{"parent", "child", "other"}));
    EXPECT_EQ(journal.Who("enabled"), (Lines{"parent", "child", "other"}));
}

TEST_F(Lifecycle, InstantiateFinishesTheTemplateTreeBeforeCreated) {
    Probe* sibling = nullptr;
    auto tpl = engine::MakeTemplate("Unit", [&](Object& root) {
        Probe& first = Add(root, "first");
        first.onCreated = [&](Probe& self) {
            // The lookup result is used without a null check, so the test relies on Turret and its
            // probe being in place before any created callback, even though they are added after
            // this handler is set.
            sibling = self.GetObject().FindChild("Turret")->GetComponent<Probe>();
        };
        Add(root.AddChild("Turret"), "turret");
    });
    Object& unit = scene.Instantiate(tpl, nullptr, engine::Vec3(1, 2, 3));
    ASSERT_NE(sibling, nullptr);
    EXPECT_EQ(unit.Position(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(journal.lines, (Lines{"first.created", "turret.created", "first.enabled", "turret.enabled"}));
}

TEST_F(Lifecycle, AddingOutsideABuildCreatesAndEnablesAtOnce) {
    Object& o = scene.CreateObject("Loose");
    Probe& p = Add(o, "loose");
    EXPECT_TRUE(p.IsCreated());
    EXPECT_TRUE(p.IsEnabled());
    EXPECT_EQ(journal.lines, (Lines{"loose.created", "loose.enabled"}));
}

TEST_F(Lifecycle, ObjectBuiltInactiveIsCreatedAtItsFirstActivation) {
    Object* hidden = nullptr;
    scene.SetBuildList({[&](Scene& s) {
        Object& root = s.CreateObject("Root");
        Add(root, "root");
        hidden = &root.AddChild("Hidden");
        // The object is switched off while the build is still running, so it is already inactive
        // when the created step reaches the tree. Below is held back by its parent's state, not by
        // a flag of its own.
        hidden->SetActive(false);
        Add(*hidden, "hidden");
        Add(hidden->AddChild("Below"), "below");
    }});
    scene.LoadInitialScene();
    world.Step(2);
    EXPECT_TRUE(journal.Of("hidden").empty());
    EXPECT_FALSE(hidden->GetComponent<Probe>()->IsCreated());

    journal.Clear();
    hidden->SetActive(true);
    // A late activation works like a small build: the whole subtree is created before any of it is
    // enabled.
    EXPECT_EQ(journal.lines, (Lines{"hidden.created", "below.created", "hidden.enabled", "below.enabled"}));

    journal.Clear();
    hidden->SetActive(false);
    hidden->SetActive(true);
    EXPECT_EQ(journal.Who("created"), Lines{}) << "created runs once";
    EXPECT_EQ(journal.Who("enabled"), (Lines{"hidden", "below"}));
}

// ------------------------------------------------------------- first frame

TEST_F(Lifecycle, FirstFrameRunsJustBeforeTheFirstUpdateNeverInTheCreatingFrame) {
    Probe& early = Add(scene.CreateObject("Early"), "early");
    Probe* late = nullptr;
    early.onUpdate = [&](Probe& self) {
        // The counter already includes the running update, so Late is made in the first one and
        // not again. By then the first-frame phase of frame 1 has passed, which leaves late with
        // only its created and enabled lines.
        if (self.updates == 1) late = &Add(self.GetScene().CreateObject("Late"), "late");
    };
    world.Step();  // frame 1: early starts and makes late
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(early.firstFrameAt, 1u);
    EXPECT_EQ(journal.Of("early"),
              (Lines{"early.created", "early.enabled", "early.first", "early.update", "early.late"}));
    EXPECT_EQ(journal.Of("late"), (Lines{"late.created", "late.enabled"}));

    journal.Clear();
    world.Step();  // frame 2
    EXPECT_EQ(late->firstFrameAt, 2u);
    EXPECT_EQ(journal.lines, (Lines{"late.first", "early.update", "late.update", "early.late", "late.late"}))
        << "first frames run before the frame's updates, updates in enable order";
}

TEST_F(Lifecycle, FirstFrameWaitsForAFrameThatBeginsEnabled) {
    Probe& p = Add(scene.CreateObject("P"), "p");
    p.SetEnabled(false);
    world.Step(2);
    // Zero stands for a first frame that has not run. Two frames pass while p is disabled and do
    // not count as its start.
    EXPECT_EQ(p.firstFrameAt, 0u);
    EXPECT_EQ(p.updates, 0);

    // Enabled in the middle of frame 3 by another component: starts in frame 4.
    Probe& switcher = Add(scene.CreateObject("Switch"), "switch");
    // This runs on each update of the switch, but enabling an enabled component changes nothing,
    // so only the call in frame 3 matters.
    switcher.onUpdate = [&](Probe&) { p.SetEnabled(true); };
    world.Step();
    EXPECT_EQ(p.firstFrameAt, 0u);
    world.Step();
    EXPECT_EQ(p.firstFrameAt, 4u);
    // The first frame and the first update both fall in frame 4, so p has one update although four
    // frames have passed.
    EXPECT_EQ(p.updates, 1);
    world.Step();
    EXPECT_EQ(journal.Who("first"), (Lines{"switch", "p"})) << "first frame runs once";
}

// ----------------------------------------------------------------- activity

TEST_F(Lifecycle, EnabledFollowsOwnFlagAndActivityInHierarchy) {
    Object& parent = scene.CreateObject("Parent");
    Object& child = parent.AddChild("Child");
    Probe& a = Add(child, "a");
    Probe& b = Add(child, "b");
    Probe& top = Add(parent, "top");
    journal.Clear();

    b.SetEnabled(false);
    EXPECT_EQ(journal.lines, Lines{"b.disabled"});

    journal.Clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag is untouched when the parent goes inactive. Only the combined state
    // changes, and that is what drives the enabled and disabled calls.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(journal.lines, (Lines{"top.disabled", "a.disabled"})) << "parent first, b was already off";

    journal.Clear();
    b.SetEnabled(true);  // own flag on, but the object is not active in the hierarchy
    EXPECT_FALSE(b.IsEnabled());
    EXPECT_TRUE(journal.lines.empty());

    // Nothing is logged for this call because the child was already inactive through its parent.
    // It does keep a and b off when the parent returns.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(journal.lines, Lines{"top.enabled"}) << "the child is still off on its own flag";

    journal.Clear();
    child.SetActive(true);
    // The enable of b asked for earlier takes effect only here, once its own flag and the whole
    // chain are on.
    EXPECT_EQ(journal.lines, (Lines{"a.enabled", "b.enabled"}));
    EXPECT_TRUE(a.IsEnabled() && b.IsEnabled() && top.IsEnabled());

    journal.Clear();
    parent.SetActive(true);  // no change, no calls
    a.SetEnabled(true);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(Lifecycle, DisabledComponentsGetNoUpdates) {
    Probe& p = Add(scene.CreateObject("P"), "p");
    world.Step();
    p.GetObject().SetActive(false);
    world.Step(3);
    // One update came before the object was switched off, and the three frames after that add
    // none. The next active frame brings the count to 2.
    EXPECT_EQ(p.updates, 1);
    EXPECT_EQ(p.lateUpdates, 1);
    p.GetObject().SetActive(true);
    world.Step();
    EXPECT_EQ(p.updates, 2);
}

// -------------------------------------------------------------- type search

TEST_F(Lifecycle, TypeSearchSeesActiveObjectsInHierarchyOrder) {
    Object& x = scene.CreateObject("X");
    Object& y = scene.CreateObject("Y");
    Object& z = scene.CreateObject("Z");
    Object& w = scene.CreateObject("W");
    auto& fx = x.AddComponent<Feature>(journal, "x");
    auto& fy = y.AddComponent<Feature>(journal, "y");
    auto& fz = z.AddComponent<Feature>(journal, "z");
    w.AddComponent<Feature>(journal, "w");
    Add(x, "plain");
    z.SetParent(&x);  // hierarchy: X, Z (under X), Y, W
    w.SetActive(false);

    EXPECT_EQ(scene.FindObjectsOfType<Feature>(), (std::vector<Feature*>{&fx, &fz, &fy}));
    EXPECT_EQ(scene.FindObjectOfType<Feature>(), &fx);
    // Searching for the base type also finds derived components: the features on X, Z and Y plus
    // the plain probe on X make 4. W is inactive and left out.
    EXPECT_EQ(scene.FindObjectsOfType<Probe>().size(), 4u);

    x.SetActive(false);  // takes Z with it
    EXPECT_EQ(scene.FindObjectsOfType<Feature>(), (std::vector<Feature*>{&fy}));
    x.SetActive(true);

    scene.Destroy(x);  // marked: gone from the search at once, with its subtree
    EXPECT_EQ(scene.FindObjectsOfType<Feature>(), (std::vector<Feature*>{&fy}));
    // Here a single component is destroyed, not its object, and the search drops it just as
    // promptly. W's feature is still hidden by its inactive object, so nothing is left to find.
    scene.Destroy(fy);
    EXPECT_EQ(scene.FindObjectOfType<Feature>(), nullptr);
}

TEST_F(Lifecycle, GuardedCopyThatRemovesItselfIsNeverFound) {
    // A keeper that must exist once: a second copy destroys itself when created.
    auto guard = [&](Probe& self) {
        // The first copy finds no feature but itself and stays. The second finds the first and
        // destroys its own object, returning at once so that it asks for this only once.
        for (Feature* f : self.GetScene().FindObjectsOfType<Feature>())
            if (f != &self) {
                self.GetScene().Destroy(self.GetObject());
                return;
            }
    };
    auto tpl = engine::MakeTemplate(
        "Keeper", [&](Object& root) { root.AddComponent<Feature>(journal, "keeper").onCreated = guard; });
    Object& first = scene.Instantiate(tpl);
    scene.Instantiate(tpl);
    EXPECT_EQ(scene.FindObjectsOfType<Feature>(), (std::vector<Feature*>{first.GetComponent<Feature>()}));
    // The second copy is already hidden from the search but still awaits removal. The step carries
    // that out and leaves one root.
    world.Step();
    EXPECT_EQ(scene.RootCount(), 1u);
}

// ------------------------------------------------------------- re-parenting

TEST_F(Lifecycle, ReparentKeepsWorldPlacement) {
    Object& parent = scene.CreateObject("Parent");
    parent.SetPosition({1, 2, 3});
    parent.SetEuler({0, 90, 0});
    // The scale is uniform, so a rotated child can keep its world pose exactly in position,
    // rotation and scale. An uneven one could bring in shear, which those three values cannot
    // express.
    parent.SetLocalScale(engine::Vec3(2.f));
    Object& item = scene.CreateObject("Item");
    item.SetPosition({5, 0, -4});
    item.SetEuler({10, 45, 0});
    item.SetLocalScale(engine::Vec3(4.f));

    auto expectWorld = [&](const char* when) {
        SCOPED_TRACE(when);
        const engine::Vec3 p = item.Position();
        EXPECT_NEAR(p.x, 5.f, 1e-4f);
        EXPECT_NEAR(p.y, 0.f, 1e-4f);
        EXPECT_NEAR(p.z, -4.f, 1e-4f);
        EXPECT_LT(engine::math::Angle(item.Rotation(), engine::math::Euler(10, 45, 0)), 0.01f);
        EXPECT_NEAR(item.LossyScale().x, 4.f, 1e-4f);
    };
    // To stay at (5, 0, -4) in the world, the item needs the local position (3.5, -1, 2): doubled,
    // turned by yaw 90 and shifted by (1, 2, 3), it lands there again. The local scale becomes 4 /
    // 2 = 2.
    item.SetParent(&parent, true);
    EXPECT_EQ(item.Parent(), &parent);
    EXPECT_EQ(parent.ChildCount(), 1u);
    EXPECT_EQ(scene.RootCount(), 1u);
    expectWorld("under the parent");
    EXPECT_NEAR(item.LocalScale().x, 2.f, 1e-5f);

    item.SetParent(nullptr, true);
    expectWorld("back at the root");

    // Without keepWorld the local placement is kept instead.
    item.SetParent(&parent, false);
    EXPECT_EQ(item.LocalPosition(), engine::Vec3(5, 0, -4));
    // The same local numbers now pass through the parent: scaled to (10, 0, -8), turned to (-8, 0,
    // -10) and shifted to (-7, 2, -7).
    EXPECT_NE(item.Position(), engine::Vec3(5, 0, -4));
}

TEST_F(Lifecycle, ReparentUnderInactiveParentDisablesAndRefusesCycles) {
    Object& shelf = scene.CreateObject("Shelf");
    shelf.SetActive(false);
    Object& box = scene.CreateObject("Box");
    Probe& p = Add(box, "box");
    Object& inner = box.AddChild("Inner");

    // Moving under an inactive parent has to re-evaluate the activity of the moved subtree, even
    // though no flag on the box changes.
    box.SetParent(&shelf);
    EXPECT_FALSE(p.IsEnabled());
    box.SetParent(nullptr);
    EXPECT_TRUE(p.IsEnabled());

    engine::LogCapture log;
    // Inner is a child of box, so this would close a loop and a walk up the parents would never
    // end. The call leaves the box a root and logs a warning, which the capture above must already
    // be in place to catch.
    box.SetParent(&inner);
    EXPECT_EQ(box.Parent(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "own subtree"));
}

// ---------------------------------------------------------- notifications

TEST_F(Lifecycle, ApplicationQuitReachesEnabledComponents) {
    Add(scene.CreateObject("On"), "on");
    Add(scene.CreateObject("Off"), "off").SetEnabled(false);
    Object& hidden = scene.CreateObject("Hidden");
    Add(hidden, "hidden");
    hidden.SetActive(false);
    journal.Clear();
    scene.NotifyApplicationQuit();
    // Off is excluded by its own flag and Hidden by its object's activity, so the quit notice
    // depends on the combined enabled state.
    EXPECT_EQ(journal.lines, Lines{"on.quit"});
}

// ------------------------------------------------------------- frame order

namespace {

class Orderly : public Probe {
public:
    using Probe::Probe;
    engine::Routine Timed() {
        // Started in the update of frame 1, this resumes in the routine phase of frame 2, after
        // the journal was cleared, which puts its line in the frame under test.
        co_await engine::WaitFrames(1);
        Log("timed");
    }
    engine::Routine EndOfFrame() {
        // Started in the update of frame 2, this resumes in that same frame, but only after
        // rendering.
        co_await engine::WaitEndOfFrame();
        Log("eof");
    }
};

}  // namespace

TEST_F(Lifecycle, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    scene.AddSystem<testing_support::JournalSystem>(journal);
    scene.SetBuildList({
        [&](Scene& s) {
            auto& main = s.CreateObject("Main").AddComponent<Orderly>(journal, "main");
            main.onUpdate = [&main](Probe& self) {
                // The counter splits the work: frame 1 only starts the routine that has to wait a
                // frame, and frame 2 triggers everything that belongs to the end of a frame.
                if (self.updates == 1) main.StartRoutine(main.Timed());
                if (self.updates != 2) return;
                main.StartRoutine(main.EndOfFrame());
                // Main was created before Doomed, so the mark is set before Doomed's turn in the
                // update order. It therefore gets neither update nor late update in this frame,
                // while its removal waits until after rendering.
                self.GetScene().Destroy(*self.GetScene().FindObject("Doomed"));
                // The index counts from zero, so 1 picks the second build function. The load is
                // held until the frame's other phases are done, which lets main and fresh still
                // run their late updates.
                self.GetScene().LoadScene(1);
            };
            Add(s.CreateObject("Doomed"), "doomed");
        },
        [&](Scene& s) { Add(s.CreateObject("Next"), "next"); },
    });
    scene.LoadInitialScene();
    world.Step();
    // Fresh is added between the frames, so its first frame falls in the one being checked. It
    // also shows that a scene load removes objects that did not come from a build function.
    Add(scene.CreateObject("Fresh"), "fresh");
    journal.Clear();

    world.Step();
    EXPECT_EQ(
        journal.lines,
        (Lines{"system.input", "system.physics",              // input, then physics
               "fresh.first", "main.update", "fresh.update",  // first frames, updates (doomed is marked)
               "main.timed", "system.afterUpdate",            // routines, then tweens
               "main.late", "fresh.late",                     // late updates
               "system.render", "main.eof",                   // render, end-of-frame routines
               "doomed.disabled", "doomed.destroyed",         // destruction
               "main.disabled", "main.destroyed", "fresh.disabled", "fresh.destroyed",  // scene load
               "next.created", "next.enabled"}));
}
