#pragma once
// The rendering camera: a perspective projection looking along its object's
// +z (left-handed, y up), and the conversions between the screen and the
// world that the game's pointer handling uses.
//
// Screen coordinates are pixels of the rendered frame with the origin at the
// bottom left and y up. A screen point's z (for ScreenToWorldPoint, and as
// returned by WorldToScreenPoint) is the depth in world units in front of the
// camera, measured along its forward axis.
//
// The frame size is set by the platform (the window's drawable size); a
// headless run keeps the default portrait 540x960 so that scripted input
// means the same pixels with and without a window.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace engine {

class Scene;

class Camera : public Component {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 400.f;

    // The camera the game renders and converts with: the first enabled
    // camera, in hierarchy order, on an object tagged "MainCamera", else the
    // first enabled camera; null when there is none.
    static Camera* Main(Scene& scene);

    void SetPixelSize(int width, int height);
    // The drawable's size for every camera of the scene: the enabled ones
    // now, any other when it is enabled (so a camera switched on in the
    // middle of a frame draws that frame at the right size). Each frame,
    // without a search of the scene.
    static void SetScreenSize(Scene& scene, int width, int height);
    int PixelWidth() const { return width_; }
    int PixelHeight() const { return height_; }
    float Aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

    Mat4 ViewMatrix() const;
    // Depth mapped to -1..1 (OpenGL clip space).
    Mat4 ProjectionMatrix() const;

    // (x, y) in pixels, z the depth in front of the camera -> world point.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // World point -> (x, y) in pixels and z its depth in front of the camera
    // (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The ray from the camera's position through a screen point.
    Ray ScreenPointToRay(const Vec2& screen) const;

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;

    // Enabled cameras are listed per world, so that Main needs no walk of
    // the scene when one camera is on (the usual case).
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine
