/*
 * Runs bodies through whole simulation steps and compares their poses, velocities and contacts
 * with values worked out by hand. Most tests share the fixture's world: they build objects, change
 * them through the object or its body, call w.Step, and then read the result. Tests that loop over
 * cases in that world clear the scene first, so no body is left to touch the next case. The
 * determinism and stepping tests build worlds of their own, because they need identical fresh
 * starts or special settings.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "Ragdoll.h"
#include "engine/core/Math.h"

namespace physics_test {
namespace {

using engine::Object;
using engine::RigidbodyConstraints;

TEST_F(PhysicsTest, FreeFallFollowsGravity) {
    Object& ball = Sphere("Ball", Vec3(0.f, 100.f, 0.f), 0.5f, Kind::Dynamic);
    // After n steps the fall is g * n(n+1)/2 / 3600. For n = 60 that is 4.987 m against 4.905 m
    // from the formula, a gap of 0.082 m that the 0.1 m tolerance covers.
    w.Step(60);
    EXPECT_EQ(physics.StepCount(), 60u);
    // Semi-implicit Euler at 60 Hz: a little beyond g t^2 / 2.
    EXPECT_NEAR(ball.Position().y, 100.f - 0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(Body(ball).Velocity().y, -9.81f, 1e-3f);

    Body(ball).SetUseGravity(false);
    // Turning gravity off must not stop the ball: it keeps the speed of about 9.81 m/s gained so
    // far, and nothing else may slow it over the next 30 steps.
    const Vec3 v = Body(ball).Velocity();
    w.Step(30);
    EXPECT_NEAR(Body(ball).Velocity().y, v.y, 1e-4f);
}

// The paddle's face starts at x = -1.75 and the ball's near side is at -0.5. The gap of 1.25 m
// takes 12.5 steps of 0.1 m, which gives the 13th step.
TEST_F(PhysicsTest, KinematicMoveTakesEffectAtTheStepAndSweeps) {
    Ground(0.f);
    Object& paddle = Box("Paddle", Vec3(-2.f, 0.5f, 0.f), Vec3(0.5f, 1.f, 2.f), Kind::Kinematic);
    Object& ball = Sphere("Ball", Vec3(0.f, 0.5f, 0.f), 0.5f, Kind::Dynamic);
    Record(ball);
    w.Step(30);  // the ball settles

    // Moving 0.1 m per step (6 m/s) up to where the ball sat: the paddle's
    // leading face reaches the ball in the 13th step, so it pushes for the
    // last eight.
    for (int i = 1; i <= 20; ++i) {
        const Vec3 target(-2.f + 0.1f * i, 0.5f, 0.f);
        // Only requests the move. Until the step the object still reads the previous target, for
        // instance -2 while the first target is -1.9.
        Body(paddle).MovePosition(target);
        EXPECT_NEAR(paddle.Position().x, target.x - 0.1f, 1e-5f) << "not moved before the step";
        w.Step(1);
        EXPECT_NEAR(paddle.Position().x, target.x, 1e-5f) << "moved by the step";
        EXPECT_NEAR(Body(paddle).Velocity().x, 6.f, 1e-2f) << "a sweep has the speed of the move";
    }
    // The contact goes on for several steps but is logged as a collision once, when it starts.
    EXPECT_EQ(log.Count("Ball collision Paddle"), 1);
    EXPECT_GT(Body(ball).Velocity().x, 3.f) << "pushed along by the moving paddle";

    // Writing the pose instead is a teleport: no speed, nothing pushed.
    paddle.SetPosition(Vec3(5.f, 0.5f, 0.f));
    // The pose was written from outside since the last step. If the step took the difference for a
    // move, the paddle would get a huge speed here.
    w.Step(1);
    EXPECT_EQ(paddle.Position().x, 5.f);
    EXPECT_NEAR(glm::length(Body(paddle).Velocity()), 0.f, 1e-5f);
}

TEST_F(PhysicsTest, WritingAPoseTeleportsDynamicBodiesAndKeepsVelocity) {
    struct Case {
        const char* what;
        bool underParent;
    };
    // In the second case only the parent is written. The ball's world pose changes all the same
    // and must be treated as a teleport of the ball.
    for (const Case& c : {Case{"root body", false}, Case{"body under a moved parent", true}}) {
        SCOPED_TRACE(c.what);
        w.scene.Clear();
        Object& rig = w.scene.CreateObject("Rig");
        Object& ball = Sphere("Ball", Vec3(0.f, 50.f, 0.f), 0.5f, Kind::Dynamic, false, &rig);
        // A sideways speed, besides the fall, lets the test see whether both parts survive the
        // teleport.
        Body(ball).SetVelocity(Vec3(2.f, 0.f, 0.f));
        w.Step(10);
        const Vec3 before = ball.Position();
        const Vec3 velocity = Body(ball).Velocity();
        if (c.underParent)
            rig.SetPosition(Vec3(0.f, 0.f, 30.f));
        else
            ball.SetPosition(before + Vec3(0.f, 0.f, 30.f));
        w.Step(1);
        // The teleport plus one ordinary step: gravity first adds 9.81 / 60 = 0.1635 m/s to the
        // velocity, and the new velocity then moves the ball for 1/60 s.
        const Vec3 expected =
            before + Vec3(0.f, 0.f, 30.f) + (velocity + Vec3(0.f, -9.81f / 60.f, 0.f)) / 60.f;
        EXPECT_NEAR(glm::length(ball.Position() - expected), 0.f, 1e-3f);
        // Only one step's gravity may be added. Had the 30 m jump been read as motion, the speed
        // would have been 1800 m/s.
        EXPECT_NEAR(glm::length(Body(ball).Velocity() - velocity), 9.81f / 60.f, 1e-3f);
        EXPECT_NEAR(glm::length(Body(ball).Position() - ball.Position()), 0.f, 1e-5f);
    }
}

TEST_F(PhysicsTest, SwitchingKinematicAtRuntime) {
    Ground(0.f);
    Object& unit = Box("Unit", Vec3(0.f, 3.f, 0.f), Vec3(1.f), Kind::Kinematic);
    w.Step(30);
    // Exact equality, since gravity must not move a kinematic body at all.
    EXPECT_EQ(unit.Position().y, 3.f);

    Body(unit).SetKinematic(false);
    // Set with no step since the switch, so the body must already accept it as dynamic. Ten steps
    // at 1 m/s give about -0.167 in z, past the -0.1 checked below.
    Body(unit).SetVelocity(Vec3(0.f, 0.f, -1.f));
    w.Step(10);
    EXPECT_LT(unit.Position().y, 3.f);
    EXPECT_LT(unit.Position().z, -0.1f) << "velocity given right after the switch is kept";

    // Switched in mid-fall: the body has to stop where it is and hold that exact pose, in spite of
    // the speed it had.
    Body(unit).SetKinematic(true);
    const Vec3 held = unit.Position();
    w.Step(30);
    EXPECT_EQ(unit.Position(), held);

    Body(unit).SetKinematic(false);
    EXPECT_TRUE(w.StepUntil([&] { return log.lines.empty() && unit.Position().y < 0.51f; }, 240));
    w.Step(60);
    // The box is 1 m high, so its centre rests at 0.5.
    EXPECT_NEAR(unit.Position().y, 0.5f, 0.02f) << "resting on the ground";
}

TEST_F(PhysicsTest, ForcesImpulsesAndFrozenAxes) {
    // Without gravity, the push is the only thing that can change a velocity.
    physics.SetGravity(Vec3(0.f));
    struct Case {
        const char* what;
        RigidbodyConstraints frozen;
        std::function<void(engine::RigidBody&)> push;
        Vec3 velocity;         // expected after one step
        Vec3 angularVelocity;  // expected after one step
    };
    // Expected speeds follow from this mass. An impulse of 4 gives 4 / 2 = 2 m/s, and a force of
    // 120 held for one step gives 120 / 2 / 60 = 1 m/s. With x frozen, the same impulse on both
    // axes leaves only the 2 m/s in y.
    const float m = 2.f;
    const Case cases[] = {
        {"impulse", RigidbodyConstraints::None, [](auto& b) { b.AddImpulse(Vec3(4.f, 0.f, 0.f)); },
         Vec3(2.f, 0.f, 0.f), Vec3(0.f)},
        {"force over one step", RigidbodyConstraints::None,
         [](auto& b) { b.AddForce(Vec3(0.f, 120.f, 0.f)); }, Vec3(0.f, 1.f, 0.f), Vec3(0.f)},
        {"frozen x", RigidbodyConstraints::FreezePositionX,
         [](auto& b) { b.AddImpulse(Vec3(4.f, 4.f, 0.f)); }, Vec3(0.f, 2.f, 0.f), Vec3(0.f)},
        {"set velocity", RigidbodyConstraints::None, [](auto& b) { b.SetVelocity(Vec3(0.f, 0.f, 3.f)); },
         Vec3(0.f, 0.f, 3.f), Vec3(0.f)},
        {"spin", RigidbodyConstraints::None, [](auto& b) { b.SetAngularVelocity(Vec3(0.f, 2.f, 0.f)); },
         Vec3(0.f), Vec3(0.f, 2.f, 0.f)},
        {"spin frozen", RigidbodyConstraints::FreezeRotation,
         [](auto& b) { b.AddAngularImpulse(Vec3(0.f, 5.f, 0.f)); }, Vec3(0.f), Vec3(0.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.scene.Clear();
        Object& o = Sphere("Puck", Vec3(0.f), 0.5f, Kind::Dynamic);
        Body(o).SetMass(m);
        // Drag would slow the spin case below its expected 2 rad/s.
        Body(o).SetAngularDrag(0.f);
        Body(o).SetConstraints(c.frozen);
        // The body takes one step with its mass and constraints before it is pushed, so the next
        // step shows the push alone.
        w.Step(1);
        c.push(Body(o));
        w.Step(1);
        EXPECT_NEAR(glm::length(Body(o).Velocity() - c.velocity), 0.f, 1e-4f);
        EXPECT_NEAR(glm::length(Body(o).AngularVelocity() - c.angularVelocity), 0.f, 1e-4f);
        // No new push is made before this step. If the force of 120 were still applied, the speed
        // would go from 1 to 2 m/s.
        w.Step(1);
        EXPECT_NEAR(glm::length(Body(o).Velocity() - c.velocity), 0.f, 1e-4f) << "a force lasts one step";
    }
}

TEST_F(PhysicsTest, ScaleAndChildCollidersShapeTheBody) {
    Ground(0.f);
    // A ball scaled 2x rests at its scaled radius.
    Object& ball = Sphere("Ball", Vec3(0.f, 3.f, 0.f), 0.5f, Kind::Dynamic);
    // The scale applies to the collider: radius 0.5 times 2 is 1, so the ball comes to rest with
    // its centre at y = 1.
    ball.SetLocalScale(Vec3(2.f));
    // A body with no collider of its own and two feet below it.
    Object& table = Make("Table", Vec3(5.f, 3.f, 0.f), Kind::Dynamic);
    for (float x : {-1.f, 1.f}) {
        Object& foot = table.AddChild("Foot");
        foot.SetLocalPosition(Vec3(x, -1.f, 0.f));
        // The foot has no body of its own; its collider belongs to the table's body. Its centre is
        // 1 m below the table and its half height is 0.5, so the table stands at y = 1.5.
        foot.AddComponent<engine::BoxCollider>(Vec3(0.4f, 1.f, 1.f));
    }
    ContactRecorder& onTable = Record(table);
    w.Step(180);
    EXPECT_NEAR(ball.Position().y, 1.f, 0.02f);
    EXPECT_NEAR(table.Position().y, 1.5f, 0.02f) << "standing on its feet";
    EXPECT_NEAR(table.Up().y, 1.f, 1e-3f);
    EXPECT_EQ(log.Count("Table collision Ground"), 2) << "one start per foot";
    ASSERT_FALSE(onTable.collisions.empty());
    // A contact names the child collider that touched, although the recorder sits on the table.
    EXPECT_EQ(onTable.collisions.front().thisCollider->GetObject().Name(), "Foot");

    // Moving a foot within its body reshapes the body.
    table.Child(0).SetLocalPosition(Vec3(-1.f, -0.5f, 0.f));
    // The soles are now 1 m below the table's origin instead of 1.5 m, which leaves them 0.5 m
    // above the ground. The table must notice this without a new collider and drop to y = 1.
    table.Child(1).SetLocalPosition(Vec3(1.f, -0.5f, 0.f));
    w.Step(120);
    EXPECT_NEAR(table.Position().y, 1.f, 0.02f);
}

// A body's mass sits in its colliders, not at its object's origin. A slab
// whose only collider is offset from its object is laid on a ledge with the
// edge between the collider's centre and the origin: it rests or tips over
// by where the slab is, whichever side of the edge the origin is on.
TEST_F(PhysicsTest, AnOffsetColliderCarriesItsBodysMass) {
    struct Case {
        const char* what;
        float originX;  // world x of the object's origin (the ledge ends at x = 0)
        float yaw;      // degrees
        Vec3 center;    // the collider's centre, object's frame
        Vec3 size;      // object's frame
        bool staysOn;
    };
    // The collider's centre decides. In the first case it is at 0.3 - 0.5 = -0.2, over the ledge;
    // in the second at -0.3 + 0.5 = 0.2, past the edge. In the third, a yaw of 90 degrees turns
    // the offset of -0.5 in z into -0.5 in x, which gives -0.2 again.
    const Case cases[] = {
        {"slab on the ledge, origin past the edge", 0.3f, 0.f, Vec3(-0.5f, 0.f, 0.f), Vec3(1.f, 0.2f, 0.4f),
         true},
        {"slab past the edge, origin on the ledge", -0.3f, 0.f, Vec3(0.5f, 0.f, 0.f), Vec3(1.f, 0.2f, 0.4f),
         false},
        {"turned object, slab on the ledge", 0.3f, 90.f, Vec3(0.f, 0.f, -0.5f), Vec3(0.4f, 0.2f, 1.f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.scene.Clear();
        // Nothing lies below the ledge, so a slab that tips over keeps falling and ends well under
        // the height checked below.
        Box("Ledge", Vec3(-2.f, -0.5f, 0.f), Vec3(4.f, 1.f, 4.f), Kind::Static);  // top at y = 0
        // The slab is 0.2 thick and starts with its underside 0.02 above the ledge, so it settles
        // at y = 0.1 and not at the 0.12 it was laid at.
        Object& slab = Make("Slab", Vec3(c.originX, 0.12f, 0.f), Kind::Dynamic);
        slab.SetEuler(Vec3(0.f, c.yaw, 0.f));
        auto& collider = slab.AddComponent<engine::BoxCollider>(c.size);
        collider.SetCenter(c.center);
        // Follows the collider and not the object, because the two are half a metre apart. It is
        // read before the first step, as the place to compare with.
        const Vec3 laid = collider.WorldShape().position;
        w.Step(120);
        const Vec3 now = collider.WorldShape().position;
        if (c.staysOn) {
            EXPECT_NEAR(glm::length(now - Vec3(laid.x, 0.1f, laid.z)), 0.f, 0.02f)
                << "resting where it was laid";
            EXPECT_NEAR(slab.Up().y, 1.f, 1e-3f) << "flat";
            EXPECT_LT(glm::length(Body(slab).Velocity()), 0.02f);
            EXPECT_LT(glm::length(Body(slab).AngularVelocity()), 0.05f);
        } else {
            EXPECT_LT(now.y, -0.5f) << "tipped over the edge and fell";
        }
        // The body reports the object's origin as its position, not the centre of mass, and both
        // must agree even after a fall.
        EXPECT_NEAR(glm::length(Body(slab).Position() - slab.Position()), 0.f, 1e-5f);
    }
}

// Moves and pose writes place a body's object, wherever its centre of mass
// is: turning one whose collider sits 1 m from its origin swings the collider
// round the origin, which stays put. Velocity is that of the centre of mass.
TEST_F(PhysicsTest, MovesOfAnOffsetBodyPlaceItsObject) {
    physics.SetGravity(Vec3(0.f));
    struct Case {
        const char* what;
        Kind kind;
        // Turns the body to yaw degrees before a step.
        std::function<void(Object&, float yaw)> turn;
        float speed;  // expected speed of the centre of mass afterwards, m/s
    };
    // The two ways to turn a body: this one asks for a move carried out by the step, the other
    // writes the pose at once, as a teleport.
    auto move = [](Object& o, float yaw) { Body(o).MoveRotation(engine::math::Euler(Vec3(0.f, yaw, 0.f))); };
    auto write = [](Object& o, float yaw) { o.SetRotation(engine::math::Euler(Vec3(0.f, yaw, 0.f))); };
    // 6 degrees a step at 60 Hz: 2 pi rad/s, so the centre 1 m out moves at
    // 2 pi m/s (along the chord of each step).
    const float sweep = 120.f * std::sin(glm::radians(3.f));
    // Only the kinematic move leaves a speed behind. A dynamic body is placed by its move without
    // gaining any, and a written pose gives none to either kind.
    const Case cases[] = {
        {"kinematic, moved", Kind::Kinematic, move, sweep},
        {"dynamic, moved", Kind::Dynamic, move, 0.f},
        {"kinematic, pose written", Kind::Kinematic, write, 0.f},
        {"dynamic, pose written", Kind::Dynamic, write, 0.f},
    };
    // Away from the world's origin on all axes, so turning about the wrong point would shift the
    // object.
    const Vec3 origin(1.f, 2.f, 3.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.scene.Clear();
        Object& arm = Make("Arm", origin, c.kind);
        arm.AddComponent<engine::BoxCollider>(Vec3(0.5f)).SetCenter(Vec3(1.f, 0.f, 0.f));
        w.Step(1);
        // Fifteen turns of 6 degrees end at 90, the rotation expected below.
        for (int i = 1; i <= 15; ++i) {
            c.turn(arm, 6.f * i);
            w.Step(1);
        }
        const engine::Quat expected = engine::math::Euler(Vec3(0.f, 90.f, 0.f));
        EXPECT_NEAR(glm::length(arm.Position() - origin), 0.f, 1e-5f) << "the origin stays put";
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // ignored.
        EXPECT_NEAR(std::abs(glm::dot(arm.Rotation(), expected)), 1.f, 1e-5f);
        // At 90 degrees the offset (1, 0, 0) points along -z, so the collider's centre should be
        // at (1, 2, 2).
        EXPECT_NEAR(glm::length(arm.GetComponent<engine::BoxCollider>()->WorldShape().position -
                                (origin + expected * Vec3(1.f, 0.f, 0.f))),
                    0.f, 1e-4f)
            << "the collider swung round it";
        EXPECT_NEAR(glm::length(Body(arm).Position() - origin), 0.f, 1e-5f);
        EXPECT_NEAR(glm::length(Body(arm).Velocity()), c.speed, 1e-3f);
    }
}

// The same scene run twice gives the same poses and the same contact events
// in the same order, bit for bit. Each scene builds itself into a fresh world
// and may return a per-frame driver.
TEST(PhysicsDeterminism, SameSceneSameResult) {
    using Driver = std::function<void(int frame)>;
    struct Case {
        const char* what;
        std::function<Driver(engine::Scene&, EventLog&)> build;
    };
    // Adds no collider, so each scene must attach one to the object it gets back.
    auto body = [](engine::Scene& s, const char* name, const Vec3& position) -> Object& {
        Object& o = s.CreateObject(name);
        o.SetPosition(position);
        o.AddComponent<engine::RigidBody>();
        return o;
    };
    const Case cases[] = {
        {"pile of crates and capsules",
         [&](engine::Scene& s, EventLog& log) -> Driver {
             for (int i = 0; i < 12; ++i) {
                 // Each object starts 1.1 m above the last, with a small sideways shift and its
                 // own tilt. They come down one after another into an uneven pile, where a change
                 // in the order of solving would soon show in the poses.
                 Object& o = body(s, "Crate", Vec3(0.3f * (i % 3), 1.f + 1.1f * i, 0.2f * (i % 2)));
                 o.SetEuler(Vec3(10.f * i, 7.f * i, 0.f));
                 if (i % 2)
                     o.AddComponent<engine::BoxCollider>(Vec3(1.f));
                 else
                     o.AddComponent<engine::CapsuleCollider>(0.3f, 1.2f);
                 o.AddComponent<ContactRecorder>(log);
             }
             return {};
         }},
        {"ragdoll tumbling onto crates",
         [&](engine::Scene& s, EventLog& log) -> Driver {
             for (int i = 0; i < 3; ++i)
                 body(s, "Crate", Vec3(0.4f * i, 0.5f, 0.3f * i))
                     .AddComponent<engine::BoxCollider>(Vec3(1.f));
             Object& rig = s.CreateObject("Rig");
             rig.SetPosition(Vec3(0.2f, 1.3f, 0.f));
             rig.SetEuler(Vec3(15.f, 30.f, 10.f));
             Ragdoll doll(s, &rig, false);
             // Bones are recorded one by one, so the log also fixes the order of events within the
             // doll.
             for (auto& bone : doll.Bones()) bone.object->AddComponent<ContactRecorder>(log);
             return {};
         }},
        {"kinematic paddle sweeping through balls",
         [&](engine::Scene& s, EventLog& log) -> Driver {
             Object& paddle = body(s, "Paddle", Vec3(-3.f, 0.5f, 0.f));
             paddle.AddComponent<engine::BoxCollider>(Vec3(0.5f, 1.f, 3.f));
             paddle.GetComponent<engine::RigidBody>()->SetKinematic(true);
             paddle.AddComponent<ContactRecorder>(log);
             for (int i = 0; i < 5; ++i)
                 body(s, "Ball", Vec3(0.6f * i, 0.4f, 0.25f * (i % 3) - 0.25f))
                     .AddComponent<engine::SphereCollider>(0.3f);
             // The driver is called after this function has returned, so it captures a handle by
             // value and no reference to a local.
             engine::Weak<engine::RigidBody> mover = paddle.GetComponent<engine::RigidBody>();
             return [mover](int frame) { mover->MovePosition(Vec3(-3.f + 0.08f * frame, 0.5f, 0.f)); };
         }},
    };
    struct Trace {
        std::vector<Vec3> positions;
        std::vector<engine::Quat> rotations;
        std::vector<std::string> events;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each run has its own log and world, so nothing carries over to the second. The log is
        // declared first and so outlives the world whose recorders write to it.
        auto run = [&](Trace& out) {
            EventLog log;
            testing_support::TestWorld w;
            w.scene.AddSystem<engine::PhysicsWorld>();
            Object& ground = w.scene.CreateObject("Ground");
            ground.SetPosition(Vec3(0.f, -0.5f, 0.f));
            ground.AddComponent<engine::BoxCollider>(Vec3(20.f, 1.f, 20.f));
            const Driver drive = c.build(w.scene, log);
            for (int frame = 1; frame <= 240; ++frame) {
                // Driven before the step, so the move asked for in a frame is carried out in that
                // same frame.
                if (drive) drive(frame);
                w.Step(1);
                // Takes a snapshot every 40th frame, six in 240. Poses are stored in the order of
                // the walk and compared by index, so that order has to repeat as well.
                if (frame % 40 != 0) continue;
                w.scene.Walk(false, [&](Object& o) {
                    out.positions.push_back(o.Position());
                    out.rotations.push_back(o.Rotation());
                    return true;
                });
            }
            out.events = log.lines;
        };
        Trace a, b;
        run(a);
        run(b);
        // Two empty logs would be equal too, which would prove nothing about the events.
        EXPECT_FALSE(a.events.empty()) << "the scene has contacts";
        EXPECT_EQ(a.events, b.events);
        // An ASSERT, because the loop below uses the size of one list to index both.
        ASSERT_EQ(a.positions.size(), b.positions.size());
        for (std::size_t i = 0; i < a.positions.size(); ++i) {
            // Compared exactly, with no tolerance, since even a last-bit difference means the runs
            // diverged.
            EXPECT_EQ(a.positions[i], b.positions[i]) << "pose " << i;
            EXPECT_EQ(a.rotations[i], b.rotations[i]) << "pose " << i;
        }
    }
}

TEST(PhysicsStepping, FixedStepsWithAnAccumulatorAndACap) {
    testing_support::TestWorld w;
    engine::PhysicsSettings settings;
    settings.fixedStep = 0.02f;
    // Limits the steps of one long frame, so a stall can't queue up ever more work.
    settings.maxStepsPerFrame = 3;
    auto& physics = w.scene.AddSystem<engine::PhysicsWorld>(settings);
    struct Case {
        float dt;
        int frames;
        std::uint64_t steps;  // total so far
    };
    // Traced with a 0.02 step: 0.01 gives none, and the next 0.01 completes the first. 0.05 gives
    // two and leaves 0.01, for a total of 3. 0.5 would need 25 but is capped at 3, making 6. Ten
    // frames of 0.02 then add one each, making 16, which shows that the time over the cap was
    // dropped: a kept backlog would have run three steps a frame.
    const Case cases[] = {{0.01f, 1, 0}, {0.01f, 1, 1}, {0.05f, 1, 3}, {0.5f, 1, 6}, {0.02f, 10, 16}};
    for (const Case& c : cases) {
        w.Step(c.frames, c.dt);
        EXPECT_EQ(physics.StepCount(), c.steps) << "after dt " << c.dt;
    }
}

}  // namespace
}  // namespace physics_test
