// The two debug drag tools, on the board scene with the tools added by the
// content builder.
#include <gtest/gtest.h>

#include "content/BoardLogicBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/board/GizmosController.h"
#include "game/board/ObjectMover.h"
#include "support/BoardWorld.h"

using testing_support::BoardWorld;

namespace {
// A crate on layer Enemy, outside the board's pick layer: only the mover
// takes it. Its body is dynamic and frozen in place until it is picked.
engine::Object& Crate(BoardWorld& w, const engine::Vec3& at) {
    engine::Object& crate = w.scene.CreateObject("Crate");
    crate.SetLayer(engine::PhysicsLayers::kEnemy);
    crate.SetPosition(at);
    crate.AddComponent<engine::BoxCollider>(engine::Vec3(0.6f));
    auto& body = crate.AddComponent<engine::RigidBody>();
    body.SetUseGravity(false);
    body.SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    return crate;
}
}  // namespace

TEST(ObjectMover, CarriesAPickedBodyOverTheDragPlaneAndLetsGo) {
    BoardWorld w;
    w.Start();
    engine::Object& crate = Crate(w, {1.f, 0.5f, -1.f});
    content::BuildBoardDebugTools(w.scene,
                                  {engine::PhysicsLayers::MaskOf(engine::PhysicsLayers::kEnemy), {}});
    ASSERT_TRUE(w.Find<game::ObjectMover>());
    auto* body = crate.GetComponent<engine::RigidBody>();
    w.Step();

    w.PressAt(w.ScreenOf({1.f, 0.5f, -1.f}));
    EXPECT_TRUE(body->IsKinematic());
    // The press frame carries it at once onto the drag plane (top at y 0).
    EXPECT_NEAR(crate.Position().y, 0.f, 1e-4f);
    w.MoveTo(w.ScreenOf({-1.5f, 0.f, 2.f}));
    EXPECT_NEAR(crate.Position().x, -1.5f, 1e-3f);
    EXPECT_NEAR(crate.Position().z, 2.f, 1e-3f);
    w.Release();
    EXPECT_EQ(body->Constraints(), engine::RigidbodyConstraints::None);
    EXPECT_TRUE(body->IsKinematic()) << "letting go keeps it kinematic";
    const engine::Vec3 rest = crate.Position();
    w.PressAt(w.ScreenOf({2.5f, 0.f, 2.5f}));  // on nothing of the mask
    w.MoveTo(w.ScreenOf({0.f, 0.f, 0.f}));
    EXPECT_EQ(crate.Position(), rest);
}

TEST(GizmosController, DragsItsObjectAtItsDepthKeepingTheOffset) {
    BoardWorld w;
    w.Start();
    engine::Object& marker = w.scene.CreateObject("Marker");
    marker.SetPosition({1.f, 2.f, 1.f});
    marker.AddComponent<engine::BoxCollider>(engine::Vec3(1.f));
    content::BuildBoardDebugTools(w.scene, {engine::PhysicsLayers::kNothing, {"Marker"}});
    ASSERT_TRUE(marker.GetComponent<game::GizmosController>());
    w.Step();

    // Pressed 0.2 right of its centre; then moved by a world (0.5, 0, -1) at its depth.
    const engine::Vec2 press = w.ScreenOf({1.2f, 2.f, 1.f});
    w.PressAt(press);
    w.MoveTo(w.ScreenOf({1.7f, 2.f, 0.f}));
    EXPECT_NEAR(marker.Position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(marker.Position().y, 2.f, 1e-3f);
    EXPECT_NEAR(marker.Position().z, 0.f, 1e-3f);
    w.Release();
    w.MoveTo(w.ScreenOf({0.f, 2.f, 0.f}));
    EXPECT_NEAR(marker.Position().x, 1.5f, 1e-3f) << "released: it stays";

    // A press elsewhere does not take it.
    w.PressAt(w.ScreenOf({-2.f, 0.f, -2.f}));
    w.MoveTo(w.ScreenOf({-1.f, 0.f, -1.f}));
    EXPECT_NEAR(marker.Position().x, 1.5f, 1e-3f);
}
