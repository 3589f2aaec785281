#pragma once
// A small lit scene to render and read back: a wide grass box, a red box
// turned 45 degrees in the middle, a sun low in the -x sky (so the box's
// shadow falls to its +x side), and a camera 8 m back looking a little down,
// so that the sky fills the top of the frame. Shadows drawn either way
// (RenderSettings::shadowMethod), on the ground unless told.
#include <string>

#include "GlTestWindow.h"
#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshLook.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "support/TestWorld.h"

namespace render_test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int Sum() const { return r + g + b; }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class SunlitYard : public testing_support::TestWorld {
public:
    explicit SunlitYard(engine::ShadowMethod method = engine::ShadowMethod::Ground) {
        renderer = &scene.AddSystem<engine::Renderer>();
        renderer->settings.shadowMethod = method;

        engine::Object& eye = scene.CreateObject("Camera");
        eye.SetTag("MainCamera");
        eye.SetPosition({0.f, 3.f, -8.f});
        eye.SetEuler({15.f, 0.f, 0.f});
        camera = &eye.AddComponent<engine::Camera>();
        camera->SetPixelSize(kWidth, kHeight);

        engine::Object& sun = scene.CreateObject("Sun");
        sun.SetEuler({50.f, 90.f, 0.f});  // travels toward +x and down
        light = &sun.AddComponent<engine::DirectionalLight>();

        ground = &scene.CreateObject("Ground");
        ground->SetPosition({0.f, -0.1f, 0.f});
        ground->AddComponent<engine::MeshLook>(
            engine::MeshLook::Shape::Box, engine::Vec3(0.55f, 0.83f, 0.43f), engine::Vec3(40.f, 0.2f, 40.f));

        box = &scene.CreateObject("RedBox");
        box->SetPosition({0.f, 0.5f, 0.f});
        box->SetEuler({0.f, 45.f, 0.f});
        boxLook = &box->AddComponent<engine::MeshLook>(engine::MeshLook::Shape::Box,
                                                       engine::Vec3(0.9f, 0.12f, 0.1f), engine::Vec3(1.f));
    }

    // One frame (the renderer draws at its end), read back.
    void Frame() {
        Step();
        Capture();
    }
    void Capture() {
        std::string error;
        ASSERT_TRUE(engine::Screenshot::Capture(kWidth, kHeight, image, &error)) << error;
    }

    // The colour at a world point, or at a pixel (x from the left, y from the top).
    Rgb At(const engine::Vec3& world) const {
        const engine::Vec3 s = camera->WorldToScreenPoint(world);
        return Pixel(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }
    Rgb Pixel(int x, int y) const {
        const std::uint8_t* p = image.At(x, y);
        return {p[0], p[1], p[2]};
    }
    static bool Reddish(const Rgb& c) { return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b; }

    engine::Renderer* renderer = nullptr;
    engine::Camera* camera = nullptr;
    engine::DirectionalLight* light = nullptr;
    engine::Object* ground = nullptr;
    engine::Object* box = nullptr;
    engine::MeshLook* boxLook = nullptr;
    engine::ScreenImage image;
};

// World points on the yard worth looking at.
namespace spot {
// The middles of the two box faces the camera sees (the box is turned 45
// degrees): the left one faces the sun, the right one faces away.
inline const engine::Vec3 kSunFace{-0.3f, 0.5f, -0.3f};
inline const engine::Vec3 kShadeFace{0.3f, 0.5f, -0.3f};
inline const engine::Vec3 kBoxCentreFront{0.f, 0.5f, -0.6f};
// Grass in the box's shadow, and grass in the open sun as far from the camera.
inline const engine::Vec3 kShadowedGrass{1.15f, 0.f, 0.f};
inline const engine::Vec3 kSunnyGrass{-2.5f, 0.f, 0.f};
}  // namespace spot

}  // namespace render_test
