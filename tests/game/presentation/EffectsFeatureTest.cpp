// Effects: which templates appear where, their lifetime, and the pulses.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "game/flow/ProgressKeys.h"
#include "game/presentation/EffectsFeature.h"
#include "game/presentation/VibrationsFeature.h"
#include "game/presentation/VibrationsLogic.h"
#include "support/TestWorld.h"

using engine::HapticKind;
using game::EffectsFeature;
using game::EffectsType;

namespace {
// Shows effects in a small built scene and checks which objects appear, where they stand, how long
// they last and which pulses are recorded. Spawned objects are found by exclusion: each root other
// than "Presentation" that is not already marked for destruction counts, so the fixture itself
// must not add further roots. A test calls ShowEffect, reads Spawned and the haptics history, and
// calls ClearSpawned before the next request so that counts start from nothing again. The stored
// vibration switch is written before the build, so that the components come up with it already in
// place.
struct EffectsWorld : testing_support::TestWorld {
    EffectsWorld(std::optional<int> storedSwitch = std::nullopt) {
        if (storedSwitch) game::keys::VibrationsSettings.Write(store, *storedSwitch);
        haptics = &scene.AddSystem<engine::Haptics>();
        scene.BeginBuild();
        engine::Object& root = scene.CreateObject("Presentation");
        root.AddComponent<game::VibrationsFeature>();
        root.AddComponent<game::VibrationsLogic>();
        effects = &root.AddComponent<EffectsFeature>();
        // Each call appends one settings entry. The template names matter, since the tests tell
        // the spawned objects apart by them.
        auto add = [&](EffectsType type, std::vector<std::string> names) {
            game::EffectSettings s;
            s.effectsType = type;
            for (auto& n : names) s.effectsPrefabs.push_back(engine::MakeTemplate(n, nullptr));
            effects->effectsSettings.push_back(s);
        };
        add(EffectsType::Poof, {"PoofOld"});
        add(EffectsType::Poof, {"PoofA", "PoofB", "PoofC"});  // later entry wins
        add(EffectsType::Happy, {"HappyA", "HappyB"});
        add(EffectsType::Death, {"DeathA"});
        add(EffectsType::Soul, {"SoulA"});
        scene.EndBuild();
    }
    // Keeps the scene's root order, on which the tests rely: index 0 is the lead object and index
    // 1 the second one.
    std::vector<engine::Object*> Spawned() {
        std::vector<engine::Object*> out;
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            if (scene.Root(i).Name() != "Presentation" && !scene.Root(i).IsMarkedForDestroy())
                out.push_back(&scene.Root(i));
        return out;
    }
    void ClearSpawned() {
        // Spawned returns its own vector, so destroying objects here does not disturb the loop.
        for (auto* o : Spawned()) scene.Destroy(*o);
        // The step lets the destruction take effect before the next request, and the cleared
        // history lets that request be compared with a list of exactly one pulse.
        Step();
        haptics->ClearHistory();
    }
    engine::Haptics* haptics;
    EffectsFeature* effects;
};
const engine::Vec3 kAt{1.f, 2.f, 3.f};
// Works out to (1, 3.2, 3.5): the second object stands above the point and a little along z.
const engine::Vec3 kSecond = kAt + engine::Vec3(0.f, 1.2f, 0.5f);
}  // namespace

TEST(Effects, PoofUsesOneOfTheLatestVariantsAtThePointAndNothingElse) {
    EffectsWorld w;
    std::set<std::string> seen;
    // Were the three variants drawn evenly, the chance that one is still unseen after 60 draws
    // would be about 8e-11, so the set comparison below does not fail by bad luck.
    for (int i = 0; i < 60; ++i) {
        w.effects->ShowEffect(kAt, EffectsType::Poof, 100.f);
        auto spawned = w.Spawned();
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0]->Position(), kAt);
        EXPECT_NE(spawned[0]->Name(), "PoofOld");
        seen.insert(spawned[0]->Name());
        EXPECT_EQ(w.haptics->History(), std::vector<HapticKind>{HapticKind::MediumImpact});
        w.ClearSpawned();
    }
    EXPECT_EQ(seen, (std::set<std::string>{"PoofA", "PoofB", "PoofC"}));
}

TEST(Effects, HappyAndDeathShowTheirLeadObjectThenTheSecondByProbability) {
    struct Case {
        EffectsType type;
        float probability;
        std::string lead;
        HapticKind pulse;
        // At 50 percent the mean is 100 and the standard deviation about 7, so 70 to 130 leaves
        // more than four deviations on either side. At 0 percent up to 12 are accepted, so a rare
        // second object is tolerated there.
        int minSecond, maxSecond;  // out of 200 requests
    } cases[] = {
        {EffectsType::Happy, 100.f, "PoofA", HapticKind::Success, 200, 200},
        {EffectsType::Happy, 50.f, "PoofA", HapticKind::Success, 70, 130},
        {EffectsType::Death, 0.f, "SoulA", HapticKind::HeavyImpact, 0, 12},
        {EffectsType::Death, 50.f, "SoulA", HapticKind::HeavyImpact, 70, 130},
    };
    for (const auto& c : cases) {
        // Packs both parts of the case into one number: a type with value 2 at 50 percent reads
        // 2050.
        SCOPED_TRACE(static_cast<int>(c.type) * 1000 + static_cast<int>(c.probability));
        EffectsWorld w;
        int seconds = 0;
        for (int i = 0; i < 200; ++i) {
            w.effects->ShowEffect(kAt, c.type, c.probability);
            auto spawned = w.Spawned();
            // Stops the test before index 0 is read from an empty list.
            ASSERT_GE(spawned.size(), 1u);
            EXPECT_EQ(spawned[0]->Name(), c.lead);
            EXPECT_EQ(spawned[0]->Position(), kAt);
            if (spawned.size() == 2) {
                ++seconds;
                EXPECT_EQ(spawned[1]->Position(), kSecond);
                // Five letters drop the variant, so HappyA and HappyB both pass.
                EXPECT_EQ(spawned[1]->Name().substr(0, 5), c.type == EffectsType::Happy ? "Happy" : "Death");
            }
            EXPECT_EQ(w.haptics->History(), std::vector<HapticKind>{c.pulse});
            w.ClearSpawned();
        }
        EXPECT_GE(seconds, c.minSecond);
        EXPECT_LE(seconds, c.maxSecond);
    }
}

TEST(Effects, SoulAloneShowsNothing) {
    EffectsWorld w;
    // The Soul template exists and serves as the lead of Death, yet asking for Soul itself gives
    // neither object nor pulse.
    w.effects->ShowEffect(kAt, EffectsType::Soul, 100.f);
    EXPECT_TRUE(w.Spawned().empty());
    EXPECT_TRUE(w.haptics->History().empty());
}

TEST(Effects, EveryEffectObjectIsGoneTwoSecondsAfterItAppeared) {
    EffectsWorld w;
    w.effects->ShowEffect(kAt, EffectsType::Happy, 100.f);
    ASSERT_EQ(w.Spawned().size(), 2u);
    // A weak reference can be asked whether the object is gone, where a plain pointer would dangle
    // after the destruction.
    engine::Weak<engine::Object> first(w.Spawned()[0]);
    w.Step(119);  // 1.983 s
    EXPECT_TRUE(first);
    // Step 121 is at 2.017 s. Frame 120, right on the limit, is not checked, so rounding of the
    // summed time cannot decide the result.
    w.Step(2);
    EXPECT_FALSE(first);
    EXPECT_TRUE(w.Spawned().empty());
}

TEST(Effects, MissingSettingsWarnInsteadOfFailing) {
    EffectsWorld w;
    w.effects->effectsSettings.clear();
    engine::LogCapture log;
    for (auto type : {EffectsType::Poof, EffectsType::Happy, EffectsType::Death})
        w.effects->ShowEffect(kAt, type, 100.f);
    EXPECT_TRUE(w.Spawned().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No effect template"));
}

TEST(Haptics, SwitchOffDropsPulsesButEffectsStillShow) {
    // Of these stored values only -1 means off; a missing entry, 0 and 5 all count as on.
    for (auto [stored, on] : std::vector<std::pair<std::optional<int>, bool>>{
             {std::nullopt, true}, {0, true}, {-1, false}, {5, true}}) {
        EffectsWorld w(stored);
        w.effects->ShowEffect(kAt, EffectsType::Death, 100.f);
        EXPECT_EQ(w.Spawned().size(), 2u);
        EXPECT_EQ(w.haptics->History().size(), on ? 1u : 0u);
    }
}
