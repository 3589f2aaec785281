/*
 * Builds small physics scenes for the tests and logs the contact callbacks their objects receive.
 * PhysicsTest owns the world and the log; its shape helpers go through Make, and Record attaches a
 * ContactRecorder that writes to that log. Tests then step the world and compare the lines, or use
 * a recorder's hooks and stored collisions for more detail.
 */
#pragma once
// A headless scene with a PhysicsWorld, helpers that build simple bodies,
// and a component that records the contact callbacks it receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace physics_test {

using engine::Vec3;

// Static means that the object gets no RigidBody at all, so Body() must not be called on it.
enum class Kind { Static, Kinematic, Dynamic };

// Shared, ordered record of every callback: "receiver <kind> other".
struct EventLog {
    std::vector<std::string> lines;
    // Counts whole lines that are equal, not parts of lines, so names and spacing must match
    // exactly.
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
};

class ContactRecorder : public engine::Component {
public:
    explicit ContactRecorder(EventLog& log) : log_(log) {}

    std::function<void(engine::Collider&)> onTrigger;
    std::function<void(const engine::Collision&)> onCollision;
    std::vector<engine::Collision> collisions;
    // Stays -1 until the first callback, then holds the scene phase of the latest one.
    int phaseAtCallback = -1;

    // The entry is logged before the hook runs, because the hook may destroy or disable the
    // objects whose names are needed.
    void OnTriggerEnter(engine::Collider& other) override {
        phaseAtCallback = static_cast<int>(GetScene().Phase());
        log_.lines.push_back(GetObject().Name() + " trigger " + other.GetObject().Name());
        if (onTrigger) onTrigger(other);
    }
    // Stores a copy, so tests can read the contact after the step. As with triggers, the hook
    // comes last.
    void OnCollisionEnter(const engine::Collision& c) override {
        phaseAtCallback = static_cast<int>(GetScene().Phase());
        log_.lines.push_back(GetObject().Name() + " collision " + c.object->Name());
        collisions.push_back(c);
        if (onCollision) onCollision(c);
    }

private:
    EventLog& log_;
};

class PhysicsTest : public ::testing::Test {
protected:
    // Must stay above physics, whose initializer uses it; members are initialized in order of
    // declaration.
    testing_support::TestWorld w;
    engine::PhysicsWorld& physics = w.scene.AddSystem<engine::PhysicsWorld>();
    EventLog log;

    engine::Object& Make(const std::string& name, const Vec3& position, Kind kind,
                         engine::Object* parent = nullptr) {
        engine::Object& o = w.scene.CreateObject(name, parent);
        // The position is in world space, also when a parent is given.
        o.SetPosition(position);
        if (kind != Kind::Static) o.AddComponent<engine::RigidBody>().SetKinematic(kind == Kind::Kinematic);
        return o;
    }
    engine::Object& Box(const std::string& name, const Vec3& position, const Vec3& size, Kind kind,
                        bool trigger = false, engine::Object* parent = nullptr) {
        engine::Object& o = Make(name, position, kind, parent);
        o.AddComponent<engine::BoxCollider>(size).SetTrigger(trigger);
        return o;
    }
    engine::Object& Sphere(const std::string& name, const Vec3& position, float radius, Kind kind,
                           bool trigger = false, engine::Object* parent = nullptr) {
        engine::Object& o = Make(name, position, kind, parent);
        o.AddComponent<engine::SphereCollider>(radius).SetTrigger(trigger);
        return o;
    }
    // A wide static slab whose top face is at y = top.
    engine::Object& Ground(float top = 0.f) {
        engine::Object& g = Box("Ground", Vec3(0.f, top - 0.5f, 0.f), Vec3(40.f, 1.f, 40.f), Kind::Static);
        g.SetLayer(engine::PhysicsLayers::kGround);
        return g;
    }
    // Each call adds another recorder, even on an object that already has one, and each logs its
    // own lines.
    ContactRecorder& Record(engine::Object& o) { return o.AddComponent<ContactRecorder>(log); }
    // The object must have a RigidBody, since the pointer is dereferenced unchecked.
    static engine::RigidBody& Body(engine::Object& o) { return *o.GetComponent<engine::RigidBody>(); }
};

}  // namespace physics_test
