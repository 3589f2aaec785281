// Bonus pickups: what an entering collider grants and removes, which layers
// reach a gate at all, and a unit steered into a gate in the real game.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UISystem.h"
#include "game/course/BonusRefs.h"
#include "game/squad/CharacterRefs.h"
#include "game/squad/CharactersFeature.h"
#include "game/squad/CharactersRunningLogic.h"
#include "support/GameFixture.h"
#include "support/TestWorld.h"

namespace {
// Equality compares the collector by address, so a grant to the wrong one of two units with the
// same tag fails.
struct Grant {
    int count;
    engine::Object* who;
    bool operator==(const Grant&) const = default;
};

// The scene owns the object. It has a collider because the gate's handler takes one, and no rigid
// body, since these entries are made by direct calls.
engine::Object& Collector(engine::Scene& scene, const char* name, const char* tag) {
    engine::Object& o = scene.CreateObject(name);
    o.SetTag(tag);
    o.AddComponent<engine::BoxCollider>(engine::Vec3(0.5f));
    return o;
}

// Gives the first bonus whose object has this exact name, or null when there is none.
game::BonusRefs* BonusNamed(engine::Scene& scene, const std::string& name) {
    for (auto* b : scene.FindObjectsOfType<game::BonusRefs>())
        if (b->GetObject().Name() == name) return b;
    return nullptr;
}
}  // namespace

TEST(Bonus, TheFirstUnitInCollectsAndEveryEntryRemovesTheGate) {
    // Entries in one frame, by tag; what is granted and whether the gate goes.
    struct Case {
        const char* name;
        int unitsCount;
        bool used;
        std::vector<const char*> entering;
        std::vector<int> grantedTo;  // indices into entering, with unitsCount
        bool removed;
    };
    // For "Enemy" then "Cop" with grantedTo {1}, the expected list is a single grant of 3 to the
    // second collector. A count of 0 still raises the event, with 0 units, and removes the gate.
    const Case cases[] = {
        {"a unit", 3, false, {"Cop"}, {0}, true},
        {"two units in one frame", 3, false, {"Cop", "Cop"}, {0}, true},
        {"another tag", 3, false, {"Enemy"}, {}, true},
        // The other tag only removes: the gate is still fresh for the unit.
        {"another tag, then a unit in the same frame", 3, false, {"Enemy", "Cop"}, {1}, true},
        {"a tag that only looks alike", 3, false, {"cop"}, {}, true},
        {"already used", 3, true, {"Cop"}, {}, false},
        {"count 0", 0, false, {"Cop"}, {0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        engine::Object& gate = w.scene.CreateObject("Gate");
        auto& bonus = gate.AddComponent<game::BonusRefs>();
        bonus.unitsCount = c.unitsCount;
        bonus.isUsed = c.used;
        std::vector<Grant> grants;
        auto sub = game::BonusRefs::GatherBonus(w.scene).Subscribe([&](int count, engine::Object* who) {
            grants.push_back({count, who});
        });
        std::vector<engine::Object*> who;
        for (const char* tag : c.entering) {
            engine::Object& o = Collector(w.scene, "Collector", tag);
            who.push_back(&o);
            // Calls the handler directly, so layers play no part here. No frame runs between the
            // entries, which is what makes them fall into the same frame.
            bonus.OnTriggerEnter(*o.GetComponent<engine::Collider>());
        }
        std::vector<Grant> expected;
        for (int i : c.grantedTo) expected.push_back({c.unitsCount, who[static_cast<std::size_t>(i)]});
        EXPECT_EQ(grants, expected);
        // The weak reference turns empty once the object is destroyed. It is read only after a
        // step, because removal takes effect with the frame and not inside the handler.
        engine::Weak<engine::Object> alive(&gate);
        w.Step();
        EXPECT_EQ(!alive, c.removed);
    }
}

TEST(Bonus, OnlyTheUnitsLayerReachesAGate) {
    // A body put into a course gate of the shipped game, by layer and tag.
    struct Case {
        const char* name;
        int layer;
        const char* tag;
        bool removed;
        int added;  // units the squad gains
    };
    using L = engine::PhysicsLayers;
    // Layer and tag are told apart by the second row: an untagged body on the units' layer removes
    // the gate but adds nobody. The rows on other layers leave the gate standing, so their contact
    // never gets to the handler that removes it for any tag.
    const Case cases[] = {
        {"a unit", L::kCop, "Cop", true, 2},
        {"on the units' layer, untagged", L::kCop, "Untagged", true, 0},
        {"an enemy", L::kEnemy, "Enemy", false, 0},
        {"a trap's arm", L::kTrap, "Untagged", false, 0},
        {"a barrel or a limb", L::kDefault, "Untagged", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::GameFixture game;
        game.session->Start();
        game.session->Step(5);
        game::BonusRefs* bonus = BonusNamed(game.Scene(), "Bonus_plus2");
        ASSERT_TRUE(bonus);
        // The gate may be destroyed during the steps below, so it is watched through a weak
        // reference and the bonus pointer is not used after them.
        engine::Weak<engine::Object> gate(&bonus->GetObject());
        const std::size_t before = game.Find<game::CharactersFeature>()->characters.size();

        engine::Object& probe = game.Scene().CreateObject("Probe");
        // Layer, tag and position are set before the body and collider are added, so the first
        // physics step already finds the probe inside the gate with its final layer.
        probe.SetLayer(c.layer);
        probe.SetTag(c.tag);
        probe.SetPosition(gate->Position() + engine::Vec3(0.f, 1.f, 0.f));
        // Kinematic, so gravity and contacts do not carry the probe out of the gate during the
        // three frames.
        probe.AddComponent<engine::RigidBody>().SetKinematic(true);
        probe.AddComponent<engine::BoxCollider>(engine::Vec3(0.4f));
        game.session->Step(3);
        EXPECT_EQ(!gate, c.removed);
        EXPECT_EQ(game.Find<game::CharactersFeature>()->characters.size(), before + c.added);
    }
}

TEST(Bonus, AUnitSteeredIntoAGateBringsItsUnitsBesideIt) {
    testing_support::GameFixture game;
    game.session->Start();
    game.session->Step(10);
    engine::Scene& scene = game.Scene();
    ASSERT_TRUE(engine::UISystem::ClickByName(scene, "PlayButton"));
    game.session->Step(50);
    auto& squad = *game.Find<game::CharactersFeature>();
    // New units are appended, so every index from this one on is a unit the gate brought.
    const std::size_t before = squad.characters.size();
    engine::Weak<engine::Object> gate(&BonusNamed(scene, "Bonus_plus2")->GetObject());
    ASSERT_TRUE(gate);

    engine::Vec3 collector{0.f};
    std::vector<engine::Vec3> added;
    std::vector<game::EnumCharacterType> tiers;
    int raised = 0;
    // Positions are captured inside the event because the squad runs on and they would be stale a
    // frame later. This needs the squad to have added its units before this handler is called;
    // otherwise the list stays empty and the size check below fails.
    auto sub = game::BonusRefs::GatherBonus(scene).Subscribe([&](int, engine::Object* who) {
        ++raised;
        collector = who->Position();
        for (std::size_t i = before; i < squad.characters.size(); ++i) {
            added.push_back(squad.characters[i]->GetObject().Position());
            tiers.push_back(squad.characters[i]->characterType);
        }
    });
    // Hold and slide a sixth of the screen to the left (world +x): the
    // squad heads straight for the gate.
    auto& input = *scene.GetSystem<engine::Input>();
    input.FeedPointerDown({270.f, 480.f});
    // The press gets a frame of its own, so the move after it is measured as a drag from 270 to
    // 180.
    game.session->Step();
    input.FeedPointerMove({180.f, 480.f});
    // Stops as soon as the gate is gone. The limit of 300 frames turns a squad that misses it into
    // a failure instead of an endless loop.
    for (int i = 0; i < 300 && gate; ++i) game.session->Step();
    ASSERT_FALSE(gate) << "the gate is gone";
    EXPECT_EQ(raised, 1) << "units entering together collect it once";
    // Asserted, not just expected, because the checks below index both entries.
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(tiers, std::vector<game::EnumCharacterType>(2, game::EnumCharacterType::Tier_1));
    // One on each side of the collector, a step behind it on the course.
    EXPECT_NEAR(std::fabs(added[0].x - collector.x), 1.5f, 1e-3f);
    // The distance check above covers only the first unit. The sum places the second one opposite:
    // with the collector at x = 2, units at 3.5 and 0.5 add up to 4, while two on the same side
    // would give 7 or 1.
    EXPECT_NEAR(added[0].x + added[1].x, 2.f * collector.x, 1e-3f) << "alternating sides";
    for (const auto& p : added) EXPECT_NEAR(p.z, collector.z - 1.5f, 1e-3f);
    EXPECT_EQ(squad.characters.size(), before + 2);
    // Read from the live squad after the loop, unlike the captured positions, so it shows the
    // state the new units have once the gate is gone.
    for (std::size_t i = before; i < squad.characters.size(); ++i)
        EXPECT_TRUE(squad.characters[i]->animator->GetBool("IsRunning")) << "they join the run";
}
