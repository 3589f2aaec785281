/*
 * Keeps a per-world list of enabled cameras, picks the one to render with, and converts between
 * pixels and world space. Enabling a camera adds it to the list and disabling removes it; the
 * screen size is stored beside the list, so cameras enabled later pick it up too. The conversions
 * combine the object's position and rotation with the field of view and the pixel size.
 */
#include "engine/camera/Camera.h"

#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"

namespace engine {

namespace {
struct EnabledCameras {
    std::vector<Weak<Camera>> list;
    int width = 0, height = 0;  // the screen's, once told
};
}  // namespace

void Camera::OnEnabled() {
    auto& cameras = GetScene().World().Get<EnabledCameras>();
    cameras.list.emplace_back(this);
    // Width stays 0 until SetScreenSize has run; until then the camera keeps the size it has.
    if (cameras.width > 0) SetPixelSize(cameras.width, cameras.height);
}

void Camera::SetScreenSize(Scene& scene, int width, int height) {
    auto& cameras = scene.World().Get<EnabledCameras>();
    cameras.width = width;
    cameras.height = height;
    for (const Weak<Camera>& c : cameras.list)
        if (Camera* camera = c.Get()) camera->SetPixelSize(width, height);
}

void Camera::OnDisabled() {
    auto& list = GetScene().World().Get<EnabledCameras>().list;
    // Entries whose camera is already gone are swept out in the same pass.
    std::erase_if(list, [this](const Weak<Camera>& c) { return !c || c.Get() == this; });
}

Camera* Camera::Main(Scene& scene) {
    // One enabled camera is the answer whatever its tag; with several the
    // hierarchy order decides.
    Camera* only = nullptr;
    int live = 0;
    for (const Weak<Camera>& w : scene.World().Get<EnabledCameras>().list) {
        Camera* c = w.Get();
        // A camera awaiting destruction, or on an object that is, may still be listed but must not
        // be chosen.
        if (!c || !c->IsEnabled() || c->IsMarkedForDestroy() || c->GetObject().IsMarkedForDestroy()) continue;
        only = c;
        ++live;
    }
    if (live == 0) return nullptr;
    if (live == 1) return only;
    Camera* first = nullptr;
    for (Camera* c : scene.FindObjectsOfType<Camera>()) {
        if (!c->IsEnabled()) continue;
        if (c->GetObject().Tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::SetPixelSize(int width, int height) {
    // At least one pixel each way, so Aspect and the conversions never divide by zero.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

Mat4 Camera::ViewMatrix() const {
    const Object& o = GetObject();
    const Vec3 eye = o.Position();
    const Quat r = o.Rotation();
    return math::LookAtLH(eye, eye + r * math::kForward, r * math::kUp);
}

Mat4 Camera::ProjectionMatrix() const {
    return math::PerspectiveLH(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    // Offsets of the pixel from the frame's centre, as fractions of the half
    // extents, scaled by the frustum's half extents at the given depth.
    const float halfH = std::tan(glm::radians(fieldOfView) * 0.5f) * screen.z;
    const float halfW = halfH * Aspect();
    // At 540 pixels wide, x = 405 gives 0.5, halfway from the centre to the right edge.
    const float nx = screen.x / static_cast<float>(width_) * 2.f - 1.f;
    const float ny = screen.y / static_cast<float>(height_) * 2.f - 1.f;
    const Object& o = GetObject();
    const Quat r = o.Rotation();
    return o.Position() + r * Vec3(nx * halfW, ny * halfH, screen.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Object& o = GetObject();
    const Vec3 local = glm::inverse(o.Rotation()) * (world - o.Position());
    const float depth = local.z;
    // In the camera's own plane the extents shrink to zero, so the frame's centre stands in for a
    // division by almost nothing.
    if (std::fabs(depth) < 1e-6f) return {width_ * 0.5f, height_ * 0.5f, depth};
    // Behind the camera the extents turn negative, which mirrors x and y; callers must check the
    // sign of z.
    const float halfH = std::tan(glm::radians(fieldOfView) * 0.5f) * depth;
    const float halfW = halfH * Aspect();
    const float nx = local.x / halfW, ny = local.y / halfH;
    return {(nx + 1.f) * 0.5f * static_cast<float>(width_), (ny + 1.f) * 0.5f * static_cast<float>(height_),
            depth};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec3 origin = GetObject().Position();
    // Any positive depth gives the same direction once normalised.
    const Vec3 through = ScreenToWorldPoint(Vec3(screen, 1.f));
    return Ray{origin, glm::normalize(through - origin)};
}

}  // namespace engine
