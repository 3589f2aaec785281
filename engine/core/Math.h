#pragma once
// World conventions shared by every system:
//  - y is up; left-handed; a rotation's forward is its +z axis, right +x, up +y;
//  - Euler angles are degrees, applied z first, then x, then y (so the
//    quaternion is qy * qx * qz) and read back in the range [0, 360);
//  - courses run from the origin toward -z.
// glm's quaternion arithmetic is handedness-free; only the look-at and
// projection helpers differ, so the left-handed forms live here.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

constexpr Vec3 kForward{0.f, 0.f, 1.f};
constexpr Vec3 kUp{0.f, 1.f, 0.f};
constexpr float kPi = 3.14159265358979f;
constexpr Vec3 kRight{1.f, 0.f, 0.f};

Quat Identity();
// Rotation from Euler angles in degrees (z, then x, then y).
Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
// Euler angles in degrees, each in [0, 360), that Euler() turns back into q.
Vec3 ToEuler(const Quat& q);
// Rotation whose +z points along forward and whose +y is as close to up as
// possible. A zero forward gives the identity; forward parallel to up picks
// a stable right axis.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat AngleAxis(float degrees, const Vec3& axis);
// Spherical interpolation with t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float Lerp(float a, float b, float t);
// Moves current toward target by at most maxDelta (straight-line distance).
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
// Rotates from current toward target by at most maxDegrees.
Quat RotateTowards(const Quat& current, const Quat& target, float maxDegrees);
float Angle(const Quat& a, const Quat& b);
float Distance(const Vec3& a, const Vec3& b);
float Clamp01(float v);
// Left-handed view and projection (depth -1..1, as OpenGL expects).
Mat4 LookAtLH(const Vec3& eye, const Vec3& target, const Vec3& up = kUp);
Mat4 PerspectiveLH(float fovYDegrees, float aspect, float nearZ, float farZ);
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math
}  // namespace engine
