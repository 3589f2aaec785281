// A lift for the eye: what a DrawLift raises is drawn raised while its
// shadow and its transform stay where it stands, and its world texts float
// up with it.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/render/DrawLift.h"
#include "engine/render/MeshLook.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/TextLook.h"
#include "engine/render/WorldLabels.h"
#include "support/TestWorld.h"

using engine::Object;
using engine::Vec3;

// The cases differ in the two offsets and in whether the root's lift is enabled. A fresh world is
// built for each, so nothing carries over from one to the next.
TEST(DrawLift, RaisesTheLooksBelowForTheLitPassOnlyAndTheTextsWithThem) {
    struct Case {
        const char* name;
        Vec3 rootLift;
        Vec3 childLift;
        bool rootLiftOn;
    };
    const Case cases[] = {
        {"no lift", Vec3(0.f), Vec3(0.f), true},
        {"a lift on the root", Vec3(0.f, 0.4f, 0.f), Vec3(0.f), true},
        {"nested lifts add up", Vec3(0.f, 0.4f, 0.f), Vec3(0.1f, 0.2f, 0.f), true},
        {"a disabled lift counts for nothing", Vec3(0.f, 0.4f, 0.f), Vec3(0.f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        Object& cam = w.scene.CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.SetPosition({0.f, 1.f, -10.f});
        auto& camera = cam.AddComponent<engine::Camera>();
        camera.SetPixelSize(540, 960);

        // The root has its lift and a mesh, the body below it has a second lift and its own mesh,
        // and the label hangs from the root beside the body. The body must therefore gather both
        // lifts, while the label gets the root's alone.
        Object& root = w.scene.CreateObject("Unit");
        root.SetPosition({1.f, 0.f, 0.f});
        auto& rootLift = root.AddComponent<engine::DrawLift>();
        rootLift.offset = c.rootLift;
        rootLift.SetEnabled(c.rootLiftOn);
        root.AddComponent<engine::MeshLook>();
        Object& body = root.AddChild("Body");
        body.SetLocalPosition({0.f, 1.f, 0.f});
        body.AddComponent<engine::DrawLift>().offset = c.childLift;
        body.AddComponent<engine::MeshLook>();
        Object& label = root.AddChild("Label");
        label.SetLocalPosition({0.f, 2.f, 0.f});
        label.AddComponent<engine::TextLook>().text = "1";
        w.Step();

        // A disabled lift keeps its offset of 0.4, so the expected value has to come from the
        // switch and not from the offset.
        const Vec3 rootWant = c.rootLiftOn ? c.rootLift : Vec3(0.f);
        engine::RenderQueue queue;
        queue.Gather(w.scene);
        // The checks below go by index: the root's mesh is expected first and its child's second.
        // The size is asserted because reading past the end would be undefined.
        ASSERT_EQ(queue.Items().size(), 2u);
        EXPECT_EQ(queue.Items()[0].instance.Centre(), root.Position())
            << "the shadow casts from where it stands";
        EXPECT_EQ(queue.Items()[0].lift, rootWant);
        EXPECT_EQ(queue.Items()[1].instance.Centre(), body.Position());
        // In the nested case this is (0, 0.4, 0) + (0.1, 0.2, 0) = (0.1, 0.6, 0), while the
        // instance's centre stays at the unlifted (1, 1, 0).
        EXPECT_EQ(queue.Items()[1].lift, rootWant + c.childLift);
        EXPECT_EQ(root.Position(), Vec3(1.f, 0.f, 0.f)) << "the transform is not touched";

        const auto labels = engine::CollectWorldLabels(w.scene, camera);
        ASSERT_EQ(labels.size(), 1u);
        // The label stands at (1, 2, 0), so with a root lift of 0.4 its text is expected where the
        // camera projects (1, 2.4, 0). The body's lift plays no part, as the label is not below
        // the body.
        const Vec3 want = camera.WorldToScreenPoint(label.Position() + rootWant);
        EXPECT_NEAR(labels[0].screen.x, want.x, 1e-3f);
        EXPECT_NEAR(labels[0].screen.y, want.y, 1e-3f);
    }
}
