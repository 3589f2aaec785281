// Deferred and delayed destruction, liveness of Weak references, scene
// loading and clearing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "support/ProbeFixture.h"

using engine::Object;
using engine::Scene;
using engine::Weak;
using testing_support::Journal;
using testing_support::Probe;
using Lines = std::vector<std::string>;

class Destruction : public testing_support::ProbeFixture {};

TEST_F(Destruction, DestroyedObjectStaysReadableUntilTheEndOfTheFrame) {
    Object& target = scene.CreateObject("Target");
    target.SetTag("Enemy");
    Probe& victim = Add(target, "victim");
    Probe& killer = Add(scene.CreateObject("Killer"), "killer");
    Weak<Object> weakObject(&target);
    Weak<engine::Component> weakComponent(&victim);
    bool readableAtLateUpdate = false;
    // The target was created first, so its probe has had its update by the time this one marks it;
    // its late update is what the mark takes away.
    killer.onUpdate = [&](Probe& self) { self.GetScene().Destroy(target); };
    killer.onLateUpdate = [&](Probe&) {
        readableAtLateUpdate = weakObject && weakObject->Name() == "Target" && weakComponent &&
                               weakObject->GetComponent<Probe>() == &victim && target.IsMarkedForDestroy();
    };
    world.Step();
    EXPECT_TRUE(readableAtLateUpdate);
    EXPECT_FALSE(weakObject);
    EXPECT_FALSE(weakComponent);
    // A reference that has lost its object still differs from one that never had any.
    EXPECT_TRUE(weakObject.WasSet());
    EXPECT_EQ(scene.RootCount(), 1u);
    EXPECT_TRUE(scene.FindObjectsWithTag("Enemy").empty());
    EXPECT_EQ(journal.Of("victim"), (Lines{"victim.created", "victim.enabled", "victim.first",
                                           "victim.update", "victim.disabled", "victim.destroyed"}))
        << "marked in its frame: no late update, then disabled and destroyed";
}

namespace {
// Acts in the physics hook, the way contact callbacks do, before the frame's
// first frames and updates.
struct PhysicsHook : engine::EngineSystem {
    std::function<void(Scene&)> fn;
    void OnPhysics(Scene& s, float) override {
        if (fn) fn(s);
    }
};
}  // namespace

TEST_F(Destruction, MarkedObjectsGetNoFirstFrameAndNoUpdates) {
    auto& physics = scene.AddSystem<PhysicsHook>();
    Probe& marker = Add(scene.CreateObject("Marker"), "marker");
    Object& started = scene.CreateObject("Started");
    Add(started, "started");
    Object* fresh = nullptr;
    marker.onUpdate = [&](Probe& self) {
        // Fresh is made during the updates of frame 1, so its first frame is due in frame 2, where
        // the physics hook marks it beforehand.
        if (self.updates == 1) {
            fresh = &self.GetScene().CreateObject("Fresh");
            Add(*fresh, "fresh");
        }
        if (self.updates == 2) self.GetScene().Destroy(started);  // later in update order
    };
    world.Step();
    physics.fn = [&](Scene& s) { s.Destroy(*fresh); };
    journal.Clear();
    world.Step();  // fresh is marked before its first frame, started during the updates
    EXPECT_EQ(journal.Who("first"), Lines{});
    EXPECT_EQ(journal.Who("update"), Lines{"marker"});
    EXPECT_EQ(journal.Who("late"), Lines{"marker"});
    // The order follows the marking, physics before updates, not the creation. An object that
    // never had a first frame still gets its destroyed call.
    EXPECT_EQ(journal.Who("destroyed"), (Lines{"fresh", "started"}));
}

TEST_F(Destruction, ChildrenGoFirstAndEveryWeakToTheSubtreeReadsAbsent) {
    Object& root = scene.CreateObject("Root");
    Object& left = root.AddChild("Left");
    Object& grand = left.AddChild("Grand");
    Object& right = root.AddChild("Right");
    Object& keep = scene.CreateObject("Keep");
    for (Object* o : {&root, &left, &grand, &right, &keep}) Add(*o, o->Name());
    std::vector<Weak<Object>> all{&root, &left, &grand, &right, &keep};

    scene.Destroy(root);
    world.Step();

    const Lines destroyed = journal.Who("destroyed");
    ASSERT_EQ(destroyed.size(), 4u);
    auto at = [&](const std::string& n) {
        return std::find(destroyed.begin(), destroyed.end(), n) - destroyed.begin();
    };
    // Siblings are not compared: only child before parent is required, at both depths.
    EXPECT_LT(at("Grand"), at("Left"));
    EXPECT_LT(at("Left"), at("Root"));
    EXPECT_LT(at("Right"), at("Root"));
    // Every component is disabled before any is destroyed.
    EXPECT_LT(journal.IndexOf("Root.disabled"), journal.IndexOf("Grand.destroyed"));

    const auto alive = std::count_if(all.begin(), all.end(), [](const Weak<Object>& w) { return bool(w); });
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(all[4].Get(), &keep);
    EXPECT_EQ(scene.FindObject("Left", true), nullptr);
}

TEST_F(Destruction, ComponentDestroyRemovesOnlyThatComponent) {
    Object& o = scene.CreateObject("Host");
    Probe& gone = Add(o, "gone");
    Probe& stays = Add(o, "stays");
    Weak<Probe> weakGone(&gone);
    scene.Destroy(gone);
    EXPECT_EQ(o.GetComponent<Probe>(), &stays) << "a marked component is skipped at once";
    // Lookups leave a marked component out at once, while a reference made earlier holds until the
    // end of the frame.
    EXPECT_TRUE(weakGone);
    world.Step();
    EXPECT_FALSE(weakGone);
    EXPECT_EQ(o.ComponentCount(), 1u);
    EXPECT_EQ(journal.Of("gone").back(), "gone.destroyed");
    EXPECT_EQ(stays.updates, 1);
}

TEST_F(Destruction, DestroyFromOnDestroyedIsHandledInTheSameFrame) {
    Object& a = scene.CreateObject("A");
    Object& b = scene.CreateObject("B");
    // B is marked while the removal of A is already running, so that pass has to take in new marks
    // before it ends. Left for the next frame, B would outlive the single step below.
    Add(a, "a").onDestroyed = [&](Probe& self) { self.GetScene().Destroy(b); };
    Add(b, "b");
    Weak<Object> weakB(&b);
    scene.Destroy(a);
    world.Step();
    EXPECT_FALSE(weakB);
    EXPECT_EQ(scene.RootCount(), 0u);
}

struct DelayCase {
    float dt;
    float delay;
    int removedInFrame;
};

class DelayedDestroy : public Destruction, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroy, RemovesAtTheEndOfTheFirstFrameAtOrAfterTheDelay) {
    const DelayCase c = GetParam();
    Object& o = scene.CreateObject("Timed");
    Weak<Object> w(&o);
    scene.Destroy(o, c.delay);
    int frame = 0;
    // The cap ends the loop for an object that is never removed, and the count of 100 then fails
    // the check after it.
    while (w && frame < 100) {
        world.Step(1, c.dt);
        ++frame;
        // The plain reference o may be read only while w is set; after the last step it refers to
        // an object that no longer exists.
        if (w) {
            EXPECT_FALSE(o.IsMarkedForDestroy()) << "not marked before it is due";
        }
    }
    EXPECT_EQ(frame, c.removedInFrame);
}

// A delay of 0.6 is 2.4 frames of 0.25 and so ends in the third. Adding 0.1 or 1/60 over and over
// need not reach the delay exactly in floating point, yet the counts 3, 7 and 60 allow no extra
// frame for the rounding.
INSTANTIATE_TEST_SUITE_P(Cases, DelayedDestroy,
                         ::testing::Values(DelayCase{0.25f, 0.5f, 2},  // exactly on a frame
                                           DelayCase{0.25f, 0.6f, 3},  // between frames: the next one
                                           DelayCase{0.1f, 0.3f, 3},   // 3 x 0.1 reaches 0.3
                                           DelayCase{0.1f, 0.7f, 7}, DelayCase{1.f / 60.f, 1.f, 60},
                                           DelayCase{0.25f, 0.f, 1}));  // no delay: this frame

// -------------------------------------------------------------- scene load

TEST_F(Destruction, SceneLoadRebuildsAndKeepsOnlySurvivors) {
    // Kept outside the builders because scene 0 is built twice: a set pointer tells the second
    // build that the survivor already exists.
    Object* keeper = nullptr;
    Probe* keeperProbe = nullptr;
    int builds0 = 0;
    scene.SetBuildList({
        [&](Scene& s) {
            ++builds0;
            Add(s.CreateObject("Level0"), "level0");
            if (!keeper) {
                Object& holder = s.CreateObject("Holder");
                keeper = &holder.AddChild("Music");
                keeperProbe = &Add(*keeper, "music");
                // Takes Music out of Holder, so that Holder can go with the old scene without
                // taking its former child along.
                s.SurviveSceneLoads(*keeper);
            }
        },
        [&](Scene& s) {
            Object& l1 = s.CreateObject("Level1");
            Add(l1, "level1");
            Add(l1.AddChild("Part"), "part");
        },
    });
    scene.LoadInitialScene();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->Parent(), nullptr) << "a survivor is moved to the root";
    Weak<Object> level0(scene.FindObject("Level0"));
    Weak<Object> holder(scene.FindObject("Holder"));
    world.Step();

    journal.Clear();
    Probe& trigger = *level0->GetComponent<Probe>();
    // The request comes from an object the load will remove, in the middle of its own update, and
    // the whole change is done when the step below returns.
    trigger.onUpdate = [](Probe& self) { self.GetScene().LoadScene(1); };
    world.Step();
    EXPECT_FALSE(level0);
    EXPECT_FALSE(holder);
    EXPECT_EQ(scene.ActiveSceneIndex(), 1);
    EXPECT_EQ(scene.SceneLoadCount(), 2);
    ASSERT_NE(scene.FindObject("Music"), nullptr);
    EXPECT_EQ(journal.Of("music"), (Lines{"music.update", "music.late"})) << "the survivor is left alone";
    // New objects are created and enabled at once, after the old are gone.
    EXPECT_LT(journal.IndexOf("level0.destroyed"), journal.IndexOf("level1.created"));
    EXPECT_EQ(journal.Who("created"), (Lines{"level1", "part"}));
    EXPECT_EQ(journal.Who("enabled"), (Lines{"level1", "part"}));
    // The load is finished in a frame whose first-frame calls are already past, so the new objects
    // get theirs in the next step.
    EXPECT_EQ(journal.Who("first"), Lines{});

    journal.Clear();
    world.Step();
    EXPECT_EQ(journal.Who("first"), (Lines{"level1", "part"}));

    // Reloading scene 0 does not duplicate the survivor.
    scene.LoadScene(0);
    world.Step();
    // Two builds prove that scene 0 really was built again, so two roots mean a single Music and
    // not a skipped reload.
    EXPECT_EQ(builds0, 2);
    EXPECT_EQ(scene.RootCount(), 2u);  // Music, Level0
    EXPECT_TRUE(keeperProbe->IsEnabled());
}

TEST_F(Destruction, DestroyMadeWhileASceneLoadRemovesTheOldSceneIsCarriedOut) {
    // The old level's logic, on its way out, retires a surviving object.
    Weak<Object> survivor;
    scene.SetBuildList({
        [&](Scene& s) {
            Object& keep = s.CreateObject("Banner");
            Add(keep, "banner");
            s.SurviveSceneLoads(keep);
            survivor.Reset(&keep);
            // This callback runs while the load clears out the old scene, so the destroy arrives
            // in the middle of that removal and is aimed at an object the load itself leaves
            // alone.
            Add(s.CreateObject("Logic"), "logic").onDestroyed = [&](Probe& self) {
                if (survivor) self.GetScene().Destroy(*survivor);
            };
        },
        [&](Scene& s) { s.CreateObject("Level1"); },
    });
    scene.LoadInitialScene();
    scene.LoadScene(1);
    // The first step carries out the load; the second leaves room for the late destroy to finish.
    world.Step(2);
    EXPECT_FALSE(survivor) << "a destroy made during the load must not be dropped";
    EXPECT_EQ(journal.Who("destroyed"), (Lines{"logic", "banner"}));
}

TEST_F(Destruction, LoadingAMissingSceneWarnsAndChangesNothing) {
    scene.SetBuildList({[&](Scene& s) { s.CreateObject("Only"); }});
    scene.LoadInitialScene();
    // Starts after the initial load, so the warning it holds can only come from the request below.
    engine::LogCapture log;
    scene.LoadScene(3);
    world.Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "build index 3"));
    // The one load counted is the initial one; index 3 of a list with a single builder adds none.
    EXPECT_EQ(scene.SceneLoadCount(), 1);
    EXPECT_NE(scene.FindObject("Only"), nullptr);
}

TEST_F(Destruction, ClearRemovesEverythingAtOnce) {
    std::vector<Weak<Probe>> probes;
    Object& a = scene.CreateObject("A");
    probes.emplace_back(&Add(a, "a"));
    probes.emplace_back(&Add(a.AddChild("A1"), "a1"));
    Object& hidden = scene.CreateObject("Hidden");
    // Switched off before its probe is added, so the probe never gets its created call; Clear must
    // still end its life, without a destroyed call.
    hidden.SetActive(false);
    probes.emplace_back(&Add(hidden, "hidden"));
    scene.Destroy(a, 5.f);
    world.Step();

    scene.Clear();
    EXPECT_EQ(scene.RootCount(), 0u);
    for (const auto& w : probes) EXPECT_FALSE(w);
    EXPECT_EQ(journal.Who("destroyed"), (Lines{"a1", "a"})) << "never created, never destroyed";
    // At 1/60 s a step this runs for about 6.7 s, past the 5 s delay, so a leftover timer would
    // come due for an object that is already gone.
    world.Step(400);  // the delayed destroy of A is gone with it
}
