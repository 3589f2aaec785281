/*
 * Puts pairs of colliders into and out of contact and compares the lines written by
 * ContactRecorder with the exact entries expected. Each test builds its objects with the
 * PhysicsTest helpers, attaches recorders, steps the world, then changes a position, flag or layer
 * and steps again. The recorders of a test share one log, so counts and line order cover all
 * receivers together. Changes are made between steps or inside a callback, and results are read
 * only after a further step.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Collider;
using engine::Object;

// A mover passes into a target, stays there, leaves, and comes back. Each
// arrival is one entry, on both sides.
struct EntryCase {
    const char* name;
    Kind moverKind;
    bool moverTrigger;
    Kind targetKind;
    bool targetTrigger;
    // Spliced into the expected log lines, so it must match the word ContactRecorder writes.
    const char* kind;  // "trigger" or "collision"
};

class ContactEntries : public PhysicsTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ContactEntries, OncePerArrivalOnBothSides) {
    const EntryCase& c = GetParam();
    Object& target = Box("Target", Vec3(0.f, 0.f, 0.f), Vec3(1.f), c.targetKind, c.targetTrigger);
    Object& mover = Sphere("Mover", Vec3(5.f, 0.f, 0.f), 0.5f, c.moverKind, c.moverTrigger);
    // Without gravity only moveTo decides where the objects are. The check on Kind comes first
    // because a Static object has no body for Body() to return.
    if (c.targetKind != Kind::Static) Body(target).SetUseGravity(false);
    if (c.moverKind != Kind::Static) Body(mover).SetUseGravity(false);
    Record(target);
    Record(mover);
    const std::string onTarget = std::string("Target ") + c.kind + " Mover";
    const std::string onMover = std::string("Mover ") + c.kind + " Target";

    // Puts the pair into a known state: the target back at the origin, the mover at x, and
    // leftover speed from an earlier push removed. The x distance alone then decides whether they
    // touch: the box reaches 0.5 and the sphere 0.5, so they overlap below x = 1 and are 4 apart
    // at x = 5.
    auto moveTo = [&](float x) {
        mover.SetPosition(Vec3(x, 0.f, 0.f));
        if (c.moverKind == Kind::Dynamic) Body(mover).SetVelocity(Vec3(0.f));
        if (c.targetKind != Kind::Static) {
            target.SetPosition(Vec3(0.f));
            Body(target).SetVelocity(Vec3(0.f));
        }
    };
    w.Step(3);
    EXPECT_TRUE(log.lines.empty());

    moveTo(0.6f);  // overlapping the box by 0.4
    w.Step(1);
    EXPECT_EQ(log.Count(onTarget), 1);
    EXPECT_EQ(log.Count(onMover), 1);

    // The pair is put back before each step because a solid contact may push a dynamic body away,
    // and a later return would then count as a new arrival.
    for (int i = 0; i < 10; ++i) {
        moveTo(0.6f);
        w.Step(1);
    }
    EXPECT_EQ(log.Count(onTarget), 1) << "no repeat while the pair stays in touch";

    moveTo(5.f);
    // The world has to step while the pair is apart. Moving out and back between two steps would
    // leave them overlapping at both, with no separation to see.
    w.Step(2);
    moveTo(0.6f);
    w.Step(1);
    EXPECT_EQ(log.Count(onTarget), 2) << "a new arrival after separating";
    EXPECT_EQ(log.Count(onMover), 2);
    // Two arrivals times two receivers. The total also catches entries of the other kind, which
    // the two counts above would miss.
    EXPECT_EQ(log.lines.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsPairs, ContactEntries,
    ::testing::Values(
        EntryCase{"KinematicTriggerIntoStaticSolid", Kind::Kinematic, true, Kind::Static, false, "trigger"},
        EntryCase{"KinematicSolidIntoStaticTrigger", Kind::Kinematic, false, Kind::Static, true, "trigger"},
        EntryCase{"KinematicIntoKinematicTrigger", Kind::Kinematic, false, Kind::Kinematic, true, "trigger"},
        EntryCase{"DynamicIntoStaticTrigger", Kind::Dynamic, false, Kind::Static, true, "trigger"},
        EntryCase{"DynamicIntoStaticSolid", Kind::Dynamic, false, Kind::Static, false, "collision"},
        EntryCase{"KinematicSolidIntoDynamic", Kind::Kinematic, false, Kind::Dynamic, false, "collision"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PhysicsTest, PairsThatNeverTouchGiveNoEvents) {
    // Static against static, and kinematic solid against kinematic solid or
    // static, never report anything even when overlapping.
    Box("StaticA", Vec3(0.f), Vec3(1.f), Kind::Static);
    Box("StaticTrigger", Vec3(0.2f, 0.f, 0.f), Vec3(1.f), Kind::Static, true);
    Box("KinA", Vec3(0.f, 0.f, 0.f), Vec3(1.f), Kind::Kinematic);
    Box("KinB", Vec3(0.3f, 0.f, 0.f), Vec3(1.f), Kind::Kinematic);
    // StaticTrigger gets no recorder, so its side of the two trigger pairs is absent from the
    // expected lines.
    for (const char* name : {"StaticA", "KinA", "KinB"}) Record(*w.scene.FindObject(name));
    w.Step(5);
    std::vector<std::string> expected = {"KinA trigger StaticTrigger", "KinB trigger StaticTrigger"};
    // Comparing the whole list also checks that KinA comes before KinB and that nothing repeats
    // over the five steps.
    EXPECT_EQ(log.lines, expected);
}

TEST_F(PhysicsTest, CollisionStartIsDeliveredAfterTheStepWithContactData) {
    Object& ground = Ground(0.f);
    Object& crate = Box("Crate", Vec3(0.f, 2.f, 0.f), Vec3(1.f), Kind::Dynamic);
    ContactRecorder& onCrate = Record(crate);
    ContactRecorder& onGround = Record(ground);
    Vec3 poseSeenInCallback(0.f);
    onCrate.onCollision = [&](const engine::Collision&) { poseSeenInCallback = crate.Position(); };

    // An assertion that ends the test on failure, since front() below needs a collision to be
    // there. Stopping at the first collision also keeps the crate's position comparable with the
    // one the callback saw.
    ASSERT_TRUE(w.StepUntil([&] { return !onCrate.collisions.empty(); }, 120));
    // The scene phase is stored as an int, so this number depends on the order of the phase
    // enumeration.
    EXPECT_EQ(onCrate.phaseAtCallback, 2) << "inside the physics phase, before updates";
    EXPECT_EQ(poseSeenInCallback, crate.Position()) << "poses are written back before delivery";
    const engine::Collision& hit = onCrate.collisions.front();
    EXPECT_EQ(hit.Other(), ground.GetComponent<engine::BoxCollider>());
    EXPECT_EQ(hit.thisCollider.Get(), crate.GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(hit.rigidbody) << "the ground is static";
    EXPECT_NEAR(hit.point.y, 0.f, 0.05f);
    EXPECT_GT(hit.normal.y, 0.9f) << "from the ground toward the crate";
    // About sqrt(2 g h) for a 1.5 m drop, upward from the crate's view.
    EXPECT_NEAR(hit.relativeVelocity.y, 5.4f, 0.4f);
    // The ground's record mirrors the crate's: normal and relative velocity change sign, and here
    // the other side does have a rigidbody.
    ASSERT_EQ(onGround.collisions.size(), 1u);
    EXPECT_LT(onGround.collisions.front().normal.y, -0.9f);
    EXPECT_NEAR(onGround.collisions.front().relativeVelocity.y, -5.4f, 0.4f);
    EXPECT_EQ(onGround.collisions.front().rigidbody.Get(), &Body(crate));

    w.Step(120);  // resting: no further starts
    EXPECT_EQ(onCrate.collisions.size(), 1u);
    EXPECT_EQ(onGround.collisions.size(), 1u);
}

TEST_F(PhysicsTest, SimultaneousEntriesArriveInColliderOrder) {
    // Three static triggers, then a kinematic unit that lands in all of them
    // in one step. Pairs go in order of the lower serial, lower side first,
    // whatever the hierarchy or the order of the objects.
    Object& holder = w.scene.CreateObject("Holder");
    Object& c = Box("C", Vec3(0.f), Vec3(1.f), Kind::Static, true);
    Object& a = Box("A", Vec3(0.3f, 0.f, 0.f), Vec3(1.f), Kind::Static, true, &holder);
    Object& b = Box("B", Vec3(-0.3f, 0.f, 0.f), Vec3(1.f), Kind::Static, true);
    Object& unit = Sphere("Unit", Vec3(10.f, 0.f, 0.f), 0.5f, Kind::Kinematic);
    // Recorders are added in an order unlike that of creation, and A alone sits under a parent, so
    // neither can account for the expected order. The colliders were made as C, A, B, Unit, which
    // gives the pairs C-Unit, A-Unit, B-Unit.
    for (Object* o : {&unit, &b, &a, &c}) Record(*o);
    // This step takes in all colliders while the unit is still far off, so the three entries begin
    // together in the next one.
    w.Step(1);
    unit.SetPosition(Vec3(0.f));
    w.Step(1);
    std::vector<std::string> expected = {"C trigger Unit", "Unit trigger C", "A trigger Unit",
                                         "Unit trigger A", "B trigger Unit", "Unit trigger B"};
    EXPECT_EQ(log.lines, expected);
}

TEST_F(PhysicsTest, ChildColliderReportsToItsObjectAndToTheBodysObject) {
    // The body's object has no collider of its own; whatever it receives comes through the hitbox.
    Object& unit = Make("Unit", Vec3(5.f, 0.f, 0.f), Kind::Kinematic);
    Object& hitbox = unit.AddChild("Hitbox");
    hitbox.SetLocalPosition(Vec3(0.f, 1.f, 0.f));
    hitbox.AddComponent<engine::SphereCollider>(0.5f).SetTrigger(true);
    Object& crate = Box("Crate", Vec3(0.f, 1.f, 0.f), Vec3(1.f), Kind::Static);
    for (Object* o : {&unit, &hitbox, &crate}) Record(*o);
    w.Step(1);
    // The hitbox follows to (0.5, 1, 0), its centre on the crate's side face at x = 0.5, so the
    // two overlap.
    unit.SetPosition(Vec3(0.5f, 0.f, 0.f));
    w.Step(1);
    EXPECT_EQ(log.Count("Hitbox trigger Crate"), 1);
    EXPECT_EQ(log.Count("Unit trigger Crate"), 1);
    EXPECT_EQ(log.Count("Crate trigger Hitbox"), 1);
    // The crate gets a single entry, naming the object that holds the collider and not the one
    // that holds the body.
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(PhysicsTest, OnlyEnabledComponentsReceive) {
    Box("Zone", Vec3(0.f), Vec3(2.f), Kind::Static, true);
    Object& unit = Sphere("Unit", Vec3(5.f, 0.f, 0.f), 0.5f, Kind::Kinematic);
    // Both recorders sit on the same object and write the same text to the same log, so a count of
    // 1 means that just one of them was called.
    Record(unit).SetEnabled(false);
    ContactRecorder& live = Record(unit);
    w.Step(1);
    unit.SetPosition(Vec3(0.f));
    w.Step(1);
    EXPECT_EQ(log.Count("Unit trigger Zone"), 1);
    // The field starts at -1, so a value of 2 shows that the enabled recorder was the one called.
    EXPECT_EQ(live.phaseAtCallback, 2);
}

TEST_F(PhysicsTest, DisablingAColliderOrItsObjectEndsItsContacts) {
    Object& zone = Box("Zone", Vec3(0.f), Vec3(2.f), Kind::Static, true);
    Object& unit = Sphere("Unit", Vec3(0.f), 0.5f, Kind::Kinematic);
    Record(unit);
    auto& zoneCollider = *zone.GetComponent<engine::BoxCollider>();
    // The unit starts inside the zone and never moves; later entries can only come from the
    // toggles.
    w.Step(2);
    EXPECT_EQ(log.Count("Unit trigger Zone"), 1);

    const std::vector<std::pair<const char*, std::function<void(bool)>>> toggles = {
        {"collider", [&](bool on) { zoneCollider.SetEnabled(on); }},
        {"object", [&](bool on) { zone.SetActive(on); }},
        {"unit's body", [&](bool on) { Body(unit).SetEnabled(on); }},
    };
    int expected = 1;
    for (const auto& [what, set] : toggles) {
        SCOPED_TRACE(what);
        set(false);
        // The world must step while the part is off, or the pair would never be seen to end.
        w.Step(2);
        set(true);
        w.Step(2);
        // Each way ends the pair, so it enters again. (Without its body the
        // unit is a static sphere, which never touches a static trigger.)
        ++expected;
        EXPECT_EQ(log.Count("Unit trigger Zone"), expected);
    }
}

TEST_F(PhysicsTest, CallbacksMayDestroyDisableOrClearAnything) {
    // Several entries in one step, whose callbacks tear down colliders that
    // later entries of the same step refer to.
    Object& unit = Sphere("Unit", Vec3(10.f, 0.f, 0.f), 0.6f, Kind::Kinematic);
    // Coins 0.5 wide stand at x = 0, 0.2, 0.4 and 0.6. The unit, of radius 0.6, lands at x = 0.3
    // and reaches from -0.3 to 0.9, so it overlaps all four in one step.
    std::vector<Object*> coins;
    for (int i = 0; i < 4; ++i)
        coins.push_back(
            &Box("Coin" + std::to_string(i), Vec3(0.2f * i, 0.f, 0.f), Vec3(0.5f), Kind::Static, true));
    ContactRecorder& picker = Record(unit);
    int calls = 0;
    // Relies on Coin0 being delivered first, as the coin with the earliest collider: its callback
    // must run before the entries of Coin1 and Coin2 come up.
    picker.onTrigger = [&](Collider& other) {
        ++calls;
        Object& coin = other.GetObject();
        if (coin.Name() == "Coin0") w.scene.Destroy(*coins[1]);
        if (coin.Name() == "Coin0") coins[2]->GetComponent<engine::BoxCollider>()->SetEnabled(false);
        if (coin.Name() == "Coin3") unit.SetActive(false);
        other.SetEnabled(false);
    };
    w.Step(1);
    unit.SetPosition(Vec3(0.3f, 0.f, 0.f));
    w.Step(2);
    EXPECT_EQ(log.Count("Unit trigger Coin0"), 1);
    EXPECT_EQ(log.Count("Unit trigger Coin1"), 0) << "marked for destruction by an earlier callback";
    EXPECT_EQ(log.Count("Unit trigger Coin2"), 0) << "disabled by an earlier callback";
    EXPECT_EQ(log.Count("Unit trigger Coin3"), 1);
    EXPECT_EQ(calls, 2);
    // Coin1 is destroyed, the other three coins are disabled and the unit is inactive, so no
    // collider is left in the world.
    EXPECT_EQ(physics.ColliderCount(), 0u);

    // A callback that empties the whole scene.
    Box("Zone", Vec3(0.f), Vec3(2.f), Kind::Static, true);
    Object& other = Sphere("Other", Vec3(5.f, 0.f, 0.f), 0.5f, Kind::Kinematic);
    // Clear is called from a callback of a component in the very scene being emptied. The object
    // references held by this test must not be used after that step.
    Record(other).onTrigger = [&](Collider&) { w.scene.Clear(); };
    w.Step(1);
    other.SetPosition(Vec3(0.f));
    w.Step(2);
    EXPECT_EQ(w.scene.RootCount(), 0u);
    EXPECT_EQ(physics.ColliderCount(), 0u);
}

TEST_F(PhysicsTest, UnitSwitchingFromLobbyTriggerToSolidBodyLands) {
    // In the lobby a unit is a kinematic trigger that overlaps the floor;
    // at the run it becomes a dynamic solid and lands on the floor.
    Object& ground = Ground(0.f);
    Object& unit = Make("Unit", Vec3(0.f, 1.2f, 0.f), Kind::Kinematic);
    // The capsule reaches 1 below its centre: at y = 1.2 its tip is 0.2 above the ground, and at
    // rest the centre is at y = 1.
    auto& capsule = unit.AddComponent<engine::CapsuleCollider>(0.3f, 2.f);
    capsule.SetTrigger(true);
    Record(unit);
    Record(ground);
    w.Step(30);
    EXPECT_EQ(unit.Position().y, 1.2f) << "kinematic: no gravity";
    EXPECT_EQ(log.Count("Unit trigger Ground"), 0);

    Body(unit).SetKinematic(false);
    // Keeps the capsule upright. If it tipped over, its centre would settle near its radius, 0.3,
    // and not at 1.
    Body(unit).SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    capsule.SetTrigger(false);
    ASSERT_TRUE(w.StepUntil([&] { return log.Count("Unit collision Ground") == 1; }, 120));
    EXPECT_EQ(log.Count("Ground collision Unit"), 1);
    w.Step(90);
    EXPECT_NEAR(unit.Position().y, 1.f, 0.05f) << "standing on its capsule's tip";
    EXPECT_EQ(log.Count("Unit collision Ground"), 1);
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhichLayersTouch) {
    using L = engine::PhysicsLayers;
    struct Case {
        int unitLayer, zoneLayer;
        bool ignoreCopEnemy;
        int entries;
    };
    // The second and third rows swap the layers of unit and zone, so ignoring a pair must work
    // both ways round. The last row shows that it leaves other pairs alone.
    const Case cases[] = {
        {L::kCop, L::kEnemy, false, 1},
        {L::kCop, L::kEnemy, true, 0},
        {L::kEnemy, L::kCop, true, 0},
        {L::kCop, L::kBonus, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unitLayer) + " vs " + std::to_string(c.zoneLayer));
        // The cases share one scene, log and layer matrix, so each starts by emptying the first
        // two and setting the flag explicitly, on or off.
        w.scene.Clear();
        log.lines.clear();
        physics.IgnoreLayerCollision(L::kCop, L::kEnemy, c.ignoreCopEnemy);
        Object& zone = Box("Zone", Vec3(0.f), Vec3(2.f), Kind::Static, true);
        zone.SetLayer(c.zoneLayer);
        Object& unit = Sphere("Unit", Vec3(5.f, 0.f, 0.f), 0.5f, Kind::Kinematic);
        unit.SetLayer(c.unitLayer);
        Record(unit);
        w.Step(1);
        unit.SetPosition(Vec3(0.f));
        w.Step(2);
        EXPECT_EQ(log.Count("Unit trigger Zone"), c.entries);
    }
    // Holds because the last row leaves the cop and enemy pair ignored; a new last row with false
    // would break it.
    EXPECT_FALSE(physics.LayersCollide(L::kEnemy, L::kCop));
    EXPECT_TRUE(physics.LayersCollide(L::kCop, L::kCop));
}

TEST_F(PhysicsTest, ChangingALayerAtRuntimeRefiltersThePair) {
    using L = engine::PhysicsLayers;
    physics.IgnoreLayerCollision(L::kCop, L::kTrap);
    Object& trap = Box("Trap", Vec3(0.f), Vec3(2.f), Kind::Static, true);
    trap.SetLayer(L::kTrap);
    // Placed inside the trap from the start and never moved, so the later entry can come only from
    // the change of layer.
    Object& unit = Sphere("Unit", Vec3(0.f), 0.5f, Kind::Kinematic);
    unit.SetLayer(L::kCop);
    Record(unit);
    w.Step(3);
    EXPECT_EQ(log.Count("Unit trigger Trap"), 0);
    unit.SetLayer(L::kDefault);
    w.Step(2);
    EXPECT_EQ(log.Count("Unit trigger Trap"), 1);
}

}  // namespace
}  // namespace physics_test
