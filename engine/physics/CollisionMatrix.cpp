/*
 * Each layer owns one mask of the layers it collides with, and a change to a pair is written into
 * both rows, so a lookup gives the same answer whichever layer comes first.
 */
#include "engine/physics/CollisionMatrix.h"

namespace engine {

namespace {
bool InRange(int layer) {
    return layer >= 0 && layer < PhysicsLayers::kCount;
}
}  // namespace

bool CollisionMatrix::Collide(int a, int b) const {
    if (!InRange(a) || !InRange(b)) return false;
    return PhysicsLayers::Contains(rows_[static_cast<std::size_t>(a)], b);
}

void CollisionMatrix::Set(int a, int b, bool collide) {
    if (!InRange(a) || !InRange(b)) return;
    auto& ra = rows_[static_cast<std::size_t>(a)];
    auto& rb = rows_[static_cast<std::size_t>(b)];
    // For layers 3 and 5, row 3 changes bit 5 and row 5 changes bit 3. When a equals b, both
    // references name one row.
    if (collide) {
        ra |= PhysicsLayers::MaskOf(b);
        rb |= PhysicsLayers::MaskOf(a);
    } else {
        ra &= ~PhysicsLayers::MaskOf(b);
        rb &= ~PhysicsLayers::MaskOf(a);
    }
}

void CollisionMatrix::SetAll(bool collide) {
    rows_.fill(collide ? PhysicsLayers::kEverything : PhysicsLayers::kNothing);
}

LayerMask CollisionMatrix::CollidesWith(int layer) const {
    return InRange(layer) ? rows_[static_cast<std::size_t>(layer)] : PhysicsLayers::kNothing;
}

}  // namespace engine
