#pragma once
// A headless scene with the physics system, as the asset check builds levels
// in, for building the shipped templates one at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/MemoryStore.h"
#include "support/GameFixture.h"

namespace content_test {

using engine::Object;
using engine::Vec3;

class ContentScene : public ::testing::Test {
protected:
    static constexpr float kStep = 1.f / 60.f;

    ContentScene() { scene.SetStore(store); }
    // Nothing a template builds may warn: a warning in a build is a data fault.
    void TearDown() override {
        for (const auto& e : log.Entries())
            if (e.level != engine::LogLevel::Info) ADD_FAILURE() << "logged: " << e.message;
    }

    static const content::GameAssets& Assets() { return *testing_support::ShippedAssets(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Step(kStep);
    }
    // A static ground box on the ground layer with its top at y 0.
    Object& Ground(const Vec3& size = Vec3(40.f, 1.f, 40.f)) {
        Object& g = scene.CreateObject("TestGround");
        g.SetLayer(engine::PhysicsLayers::kGround);
        g.SetPosition(Vec3(0.f, -size.y * 0.5f, 0.f));
        g.AddComponent<engine::BoxCollider>(size);
        return g;
    }

    // Lowest world height of a collider's shape.
    static float Bottom(const engine::Collider& c) {
        const engine::ColliderShape shape = c.WorldShape();
        return c.ClosestPoint(shape.position - Vec3(0.f, 1000.f, 0.f)).y;
    }
    static float Top(const engine::Collider& c) {
        const engine::ColliderShape shape = c.WorldShape();
        return c.ClosestPoint(shape.position + Vec3(0.f, 1000.f, 0.f)).y;
    }

    engine::LogCapture log;
    engine::MemoryStore store;
    engine::Scene scene;
    engine::PhysicsWorld& physics = scene.AddSystem<engine::PhysicsWorld>();
};

// One bone of a character body: an object under the body with a rigid body.
struct Bone {
    Object* object = nullptr;
    Object* parentBone = nullptr;  // null for the root bone
    engine::Collider* collider = nullptr;
    engine::RigidBody* body = nullptr;
    engine::CharacterJoint* joint = nullptr;
    Vec3 builtLocalPosition{0.f};  // relative to the parent bone, as built
};

// The bones below body, parents before children.
inline std::vector<Bone> BonesOf(Object& body) {
    std::vector<Bone> bones;
    body.Walk(true, [&](Object& o) {
        if (&o == &body) return true;
        auto* rb = o.GetComponent<engine::RigidBody>();
        if (!rb) return true;
        Bone b;
        b.object = &o;
        b.body = rb;
        b.collider = o.GetComponent<engine::Collider>();
        b.joint = o.GetComponent<engine::CharacterJoint>();
        b.builtLocalPosition = o.LocalPosition();
        for (Object* up = o.Parent(); up && up != &body; up = up->Parent())
            if (up->GetComponent<engine::RigidBody>()) {
                b.parentBone = up;
                break;
            }
        bones.push_back(b);
        return true;
    });
    return bones;
}

}  // namespace content_test
