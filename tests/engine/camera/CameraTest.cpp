// Screen <-> world conversions of the rendering camera: origin at the bottom
// left, y up, depth along the camera's forward axis.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "support/TestWorld.h"

namespace {
// An absolute tolerance used for pixels and world units alike. Near 1200 pixels neighbouring
// floats are about 0.0001 apart, so it still leaves room for rounding.
constexpr float kPixelEps = 1e-3f;

// Also compares screen points, where x and y are pixels and z is the depth.
void ExpectSamePoint(const engine::Vec3& a, const engine::Vec3& b) {
    EXPECT_NEAR(a.x, b.x, kPixelEps);
    EXPECT_NEAR(a.y, b.y, kPixelEps);
    EXPECT_NEAR(a.z, b.z, kPixelEps);
}

// The camera belongs to an object in the scene of w, so the pointer is good only while this struct
// lives.
struct CameraWorld {
    testing_support::TestWorld w;
    engine::Camera* camera = nullptr;
    CameraWorld(const engine::Vec3& position, const engine::Vec3& euler) {
        engine::Object& o = w.scene.CreateObject("Main");
        o.SetTag("MainCamera");
        o.SetPosition(position);
        o.SetEuler(euler);
        camera = &o.AddComponent<engine::Camera>();
    }
};
}  // namespace

TEST(Camera, CentreCornersAndDepthMapAsTheGameExpects) {
    CameraWorld c({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f});
    ASSERT_EQ(engine::Camera::Main(c.w.scene), c.camera);
    // No size has been set yet, so this is the starting one; the centre used below, 270 by 480, is
    // half of it.
    EXPECT_EQ(c.camera->PixelWidth(), 540);
    EXPECT_EQ(c.camera->PixelHeight(), 960);
    // The frame's centre lies straight ahead at the given depth.
    ExpectSamePoint(c.camera->ScreenToWorldPoint({270.f, 480.f, 5.f}), {0.f, 0.f, 5.f});
    // Bottom left is below and to the left (x right, y up).
    const engine::Vec3 bl = c.camera->ScreenToWorldPoint({0.f, 0.f, 5.f});
    EXPECT_LT(bl.x, 0.f);
    EXPECT_LT(bl.y, 0.f);
    EXPECT_NEAR(bl.z, 5.f, kPixelEps);
    // Half the vertical field of view at the top edge.
    const engine::Vec3 top = c.camera->ScreenToWorldPoint({270.f, 960.f, 1.f});
    // At depth 1 the height is the tangent itself, about 0.577, which makes the full vertical
    // angle 60 degrees.
    EXPECT_NEAR(top.y, std::tan(glm::radians(30.f)), kPixelEps);
}

TEST(Camera, ConversionsRoundTripForATurnedCamera) {
    struct Case {
        engine::Vec3 position, euler;
    };
    const Case cases[] = {{{0.f, 8.f, 9.f}, {55.f, 180.f, 0.f}}, {{3.f, 1.f, -2.f}, {10.f, 35.f, 0.f}}};
    for (const auto& k : cases) {
        CameraWorld c(k.position, k.euler);
        // Differs from the starting 540 by 960, so a conversion still using the old size would
        // miss; 360 by 640 below is the new centre.
        c.camera->SetPixelSize(720, 1280);
        for (const engine::Vec3 screen : {engine::Vec3(10.f, 20.f, 3.f), engine::Vec3(700.f, 1200.f, 12.f),
                                          engine::Vec3(360.f, 640.f, 0.5f)}) {
            const engine::Vec3 world = c.camera->ScreenToWorldPoint(screen);
            ExpectSamePoint(c.camera->WorldToScreenPoint(world), screen);
            // The ray through the pixel passes the same point.
            const engine::Ray ray = c.camera->ScreenPointToRay({screen.x, screen.y});
            const engine::Vec3 along = world - ray.origin;
            // With a unit direction, the cross product's length is the point's distance from the
            // ray's line, so the tolerance is in world units.
            EXPECT_NEAR(glm::length(glm::cross(glm::normalize(ray.direction), along)), 0.f, kPixelEps);
        }
        // Behind the camera reads as negative depth.
        EXPECT_LT(c.camera->WorldToScreenPoint(k.position - c.camera->GetObject().Forward()).z, 0.f);
    }
}

TEST(Camera, ProjectionAgreesWithTheConversions) {
    CameraWorld c({1.f, 2.f, 3.f}, {20.f, 40.f, 0.f});
    const engine::Vec3 world = c.camera->ScreenToWorldPoint({100.f, 700.f, 6.f});
    // Applied right to left: world to view, then view to clip.
    const engine::Vec4 clip =
        c.camera->ProjectionMatrix() * c.camera->ViewMatrix() * engine::Vec4(world, 1.f);
    const engine::Vec3 ndc = engine::Vec3(clip) / clip.w;
    EXPECT_NEAR((ndc.x + 1.f) * 0.5f * 540.f, 100.f, 0.05f);
    EXPECT_NEAR((ndc.y + 1.f) * 0.5f * 960.f, 700.f, 0.05f);
    EXPECT_GT(ndc.z, -1.f);
    EXPECT_LT(ndc.z, 1.f);
}

TEST(Camera, TheScreenSizeReachesEnabledCamerasAndThoseSwitchedOnLater) {
    CameraWorld world({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f});
    engine::Object& spare = world.w.scene.CreateObject("Spare");
    auto& later = spare.AddComponent<engine::Camera>();
    later.SetEnabled(false);
    engine::Object& off = world.w.scene.CreateObject("Off");
    // Switched off before the camera is added, so that camera has not been active when the size is
    // told.
    off.SetActive(false);
    auto& underOff = off.AddComponent<engine::Camera>();

    // Takes the scene, not a camera: one call has to serve all three cameras here and the one made
    // at the end.
    engine::Camera::SetScreenSize(world.w.scene, 720, 1280);
    EXPECT_EQ(world.camera->PixelWidth(), 720);
    EXPECT_EQ(world.camera->PixelHeight(), 1280);
    later.SetEnabled(true);
    EXPECT_EQ(later.PixelWidth(), 720) << "a camera switched on after the size was told";
    off.SetActive(true);
    EXPECT_EQ(underOff.PixelHeight(), 1280) << "a camera under an object made active";
    engine::Object& made = world.w.scene.CreateObject("Made");
    EXPECT_EQ(made.AddComponent<engine::Camera>().PixelWidth(), 720) << "a camera made afterwards";
}
