/*
 * Stateless helpers for rotations, vectors and matrices in the engine's left-handed, y-up
 * convention. Angles come in and go out in degrees and are turned into radians for glm inside.
 * LookRotation, Slerp and Euler return normalised quaternions, and the interpolating functions
 * share Clamp01, so they do not run past their end points.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::math {

namespace {
// Below this a length, or an angle in degrees, counts as zero.
constexpr float kEps = 1e-6f;

// fmod keeps the sign of its input: -90 stays -90 and becomes 270 here, while 450 becomes 90.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0.f) r += 360.f;
    // fmod can leave 360 - tiny; fold values that print as 360 back to 0.
    if (r >= 360.f - 1e-4f) r = 0.f;
    return r;
}
}  // namespace

Quat Identity() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}

Quat Euler(const Vec3& d) {
    const Quat qx = glm::angleAxis(glm::radians(d.x), kRight);
    const Quat qy = glm::angleAxis(glm::radians(d.y), kUp);
    const Quat qz = glm::angleAxis(glm::radians(d.z), kForward);
    return glm::normalize(qy * qx * qz);
}

Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}

Vec3 ToEuler(const Quat& qIn) {
    // R = Ry * Rx * Rz. With m = mat3(R) (column-major, m[col][row]):
    //   m[2][1] = -sin(x)
    //   m[2][0] = cos(x) sin(y),  m[2][2] = cos(x) cos(y)
    //   m[0][1] = cos(x) sin(z),  m[1][1] = cos(x) cos(z)
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // Rounding can push the entry slightly past 1, where asin would give NaN.
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Near x = ±90 degrees cos(x) vanishes and both atan2 calls would work on noise. The limit is
    // reached at about 89.74 degrees.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole remaining turn into y.
        z = 0.f;
        // Only the combined turn can be recovered here: Euler(90, 50, 20) reads back as (90, 30,
        // 0), which is the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return Vec3(Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z)));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < kEps) return Identity();
    const Vec3 f = glm::normalize(forward);
    // up cross forward gives right: +y cross +z is +x.
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < kEps) {
        // forward is parallel to up: pick any right axis perpendicular to f.
        r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
        r = glm::cross(f, r);
    }
    // up need be neither unit length nor square to f, so r has to be normalised before it can
    // serve as a matrix column.
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

// Snapping to the target prevents overshoot: with a step of 3 toward 10, 0 goes to 3 and 9 goes to
// 10.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len < kEps) return target;
    return current + d / len * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// q and -q are the same rotation, hence the absolute value; the result lies in 0 to 180. The min
// keeps acos within its domain after rounding.
float Angle(const Quat& a, const Quat& b) {
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return glm::degrees(2.f * std::acos(d));
}

Quat RotateTowards(const Quat& current, const Quat& target, float maxDegrees) {
    const float angle = Angle(current, target);
    if (angle < kEps) return target;
    // The step is a share of the whole arc: 30 degrees of a 90 degree turn is t = 1/3.
    return Slerp(current, target, std::min(1.f, maxDegrees / angle));
}

float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

Mat4 LookAtLH(const Vec3& eye, const Vec3& target, const Vec3& up) {
    return glm::lookAtLH(eye, target, up);
}

Mat4 PerspectiveLH(float fovYDegrees, float aspect, float nearZ, float farZ) {
    return glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, nearZ, farZ);
}

// Scaling the columns equals translation * rotation * scale, so a point is scaled first, then
// turned, then moved.
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.f);
    return m;
}

}  // namespace engine::math
