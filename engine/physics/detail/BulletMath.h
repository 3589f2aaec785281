/*
 * Copies vectors and rotations between the two libraries, and joins a position and a rotation into
 * one Bullet transform.
 */
#pragma once
// Conversions between the engine's glm types and Bullet's.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace engine::detail {

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}
inline Vec3 ToVec3(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline Quat ToQuat(const btQuaternion& q) {
    // glm's constructor takes w first, Bullet's takes it last.
    return glm::normalize(Quat(q.w(), q.x(), q.y(), q.z()));
}

}  // namespace engine::detail
