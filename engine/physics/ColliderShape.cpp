/*
 * Does the geometry for boxes, spheres and capsules: containment, nearest point, ray hits and size
 * comparison. Point and ray queries move their input into the shape's frame, where it is centred
 * on the origin and aligned to the axes, solve there, and turn the result back to world space.
 * Rotation keeps lengths, so distances need no conversion.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this a direction or one of its components counts as zero, which keeps it out of the
// divisions.
constexpr float kEpsilon = 1e-9f;

// Entry distance of a ray (unit direction d) starting outside a sphere of
// radius r about the origin at o; false when it misses or the sphere is behind.
bool RaySphere(const Vec3& o, const Vec3& d, float r, float& t) {
    // Solves t*t + 2*b*t + c = 0 for a unit d and takes the smaller root. From o = (0, 0, -5)
    // along +z with r = 1: b = -5, c = 24, disc = 1, so t = 5 - 1 = 4.
    const float b = glm::dot(o, d);
    const float c = glm::dot(o, o) - r * r;
    const float disc = b * b - c;
    if (disc < 0.f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.f;
}

Vec3 SegmentEnd(int axis, float halfSegment) {
    Vec3 e(0.f);
    e[axis] = halfSegment;
    return e;
}

// The segment runs through the origin along one axis, so the nearest point is p's coordinate on
// that axis, clamped, with the other two at zero. halfSegment must not be negative, as std::clamp
// needs ordered bounds.
Vec3 ClosestOnSegment(const Vec3& p, int axis, float halfSegment) {
    Vec3 q(0.f);
    q[axis] = std::clamp(p[axis], -halfSegment, halfSegment);
    return q;
}

}  // namespace

// The surface counts as inside, which also makes Raycast() report no hit for a ray that starts on
// it.
bool ColliderShape::Contains(const Vec3& point) const {
    const Vec3 p = glm::inverse(rotation) * (point - position);
    switch (kind) {
        case Kind::Box:
            return std::abs(p.x) <= halfExtents.x && std::abs(p.y) <= halfExtents.y &&
                   std::abs(p.z) <= halfExtents.z;
        case Kind::Sphere:
            return glm::dot(p, p) <= radius * radius;
        case Kind::Capsule: {
            const Vec3 q = ClosestOnSegment(p, axis, halfSegment);
            return glm::dot(p - q, p - q) <= radius * radius;
        }
    }
    return false;
}

Vec3 ColliderShape::ClosestPoint(const Vec3& point) const {
    const Vec3 p = glm::inverse(rotation) * (point - position);
    Vec3 local = p;
    switch (kind) {
        case Kind::Box:
            local = glm::clamp(p, -halfExtents, halfExtents);
            break;
        case Kind::Sphere: {
            const float len = glm::length(p);
            // Only points outside are pulled to the surface. The test also keeps the centre, where
            // len is 0, out of the division.
            if (len > radius) local = p * (radius / len);
            break;
        }
        case Kind::Capsule: {
            const Vec3 q = ClosestOnSegment(p, axis, halfSegment);
            const float len = glm::length(p - q);
            if (len > radius) local = q + (p - q) * (radius / len);
            break;
        }
    }
    return position + rotation * local;
}

bool ColliderShape::Raycast(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const {
    const float dirLength = glm::length(ray.direction);
    // Written as negated comparisons so that NaN is rejected too.
    if (!(dirLength > kEpsilon) || !(maxDistance >= 0.f)) return false;
    if (Contains(ray.origin)) return false;
    const Quat inv = glm::inverse(rotation);
    const Vec3 o = inv * (ray.origin - position);
    // With a unit direction, t is a distance and can be compared with maxDistance whatever length
    // the caller's direction has.
    const Vec3 d = inv * (ray.direction / dirLength);

    float t = 0.f;
    Vec3 n(0.f);
    bool hit = false;
    switch (kind) {
        case Kind::Box: {
            // Slab method: the ray is inside the box while it is between all three pairs of faces,
            // from the latest entry to the earliest exit. With half extents 1, a ray from (-3,
            // 0.5, 0) along +x enters x at 2 and leaves at 4; it runs parallel to the y and z
            // slabs and inside them, so it hits at 2 with normal -x.
            float tNear = -1e30f, tFar = 1e30f;
            int nearAxis = -1;
            for (int i = 0; i < 3; ++i) {
                if (std::abs(d[i]) < kEpsilon) {
                    // A ray parallel to these faces never crosses them, so it either misses
                    // outright or this axis sets no limit.
                    if (std::abs(o[i]) > halfExtents[i]) return false;
                    continue;
                }
                float t1 = (-halfExtents[i] - o[i]) / d[i];
                float t2 = (halfExtents[i] - o[i]) / d[i];
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > tNear) {
                    tNear = t1;
                    nearAxis = i;
                }
                tFar = std::min(tFar, t2);
            }
            // tNear above tFar means it leaves one slab before it enters another; a negative tNear
            // puts the box behind the origin.
            if (nearAxis < 0 || tNear > tFar || tNear < 0.f) return false;
            t = tNear;
            n[nearAxis] = d[nearAxis] > 0.f ? -1.f : 1.f;
            hit = true;
            break;
        }
        case Kind::Sphere:
            if (RaySphere(o, d, radius, t)) {
                n = (o + d * t) / radius;
                hit = true;
            }
            break;
        case Kind::Capsule: {
            // The ray starts outside, so it enters the capsule where it first
            // enters the side wall or either cap sphere.
            Vec3 op = o, dp = d;
            // Dropping the axis component reduces the side wall to a circle in the plane across
            // the axis.
            op[axis] = 0.f;
            dp[axis] = 0.f;
            const float a = glm::dot(dp, dp);
            // A ray along the axis cannot enter through the side, so only the caps are tested.
            if (a > kEpsilon) {
                const float b = glm::dot(op, dp);
                const float c = glm::dot(op, op) - radius * radius;
                const float disc = b * b - a * c;
                if (disc >= 0.f) {
                    const float tc = (-b - std::sqrt(disc)) / a;
                    // The circle stands for an endless cylinder, so the hit counts only where the
                    // wall exists, between the cap centres.
                    if (tc >= 0.f && std::abs(o[axis] + d[axis] * tc) <= halfSegment) {
                        t = tc;
                        n = (op + dp * tc) / radius;
                        hit = true;
                    }
                }
            }
            for (float sign : {-1.f, 1.f}) {
                const Vec3 cap = SegmentEnd(axis, sign * halfSegment);
                float ts = 0.f;
                // The smallest distance wins, whichever surface it lies on. With halfSegment 0
                // both caps are the same sphere and the second changes nothing.
                if (RaySphere(o - cap, d, radius, ts) && (!hit || ts < t)) {
                    t = ts;
                    n = (o + d * ts - cap) / radius;
                    hit = true;
                }
            }
            break;
        }
    }
    if (!hit || t > maxDistance) return false;
    distance = t;
    normal = glm::normalize(rotation * n);
    return true;
}

// Radius about position that encloses the shape in any rotation: half extents (1, 2, 2) give 3.
float ColliderShape::BoundingRadius() const {
    switch (kind) {
        case Kind::Box:
            return glm::length(halfExtents);
        case Kind::Sphere:
            return radius;
        case Kind::Capsule:
            return halfSegment + radius;
    }
    return 0.f;
}

// Compares exactly and ignores position and rotation, so a shape that only moved is still the same
// size. Fields that the kind does not use are not compared.
bool ColliderShape::SameSize(const ColliderShape& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
        case Kind::Box:
            return halfExtents == other.halfExtents;
        case Kind::Sphere:
            return radius == other.radius;
        case Kind::Capsule:
            return radius == other.radius && halfSegment == other.halfSegment && axis == other.axis;
    }
    return false;
}

}  // namespace engine
