/*
 * Flies a shot trail in equal steps, one per frame, and destroys it at the end. InitBulletTrail
 * starts the routine, which shapes the parts once through AlignParts and then moves the root.
 */
#include "game/battle/BulletTrail.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace game {

void BulletTrail::InitBulletTrail(const engine::Vec3& startPos, const engine::Vec3& endPos) {
    StartRoutine(TrailMoveCoroutine(startPos, endPos));
}

void BulletTrail::AlignParts(const engine::Vec3& step) {
    const float length = glm::length(step);
    if (length <= 1e-5f) return;
    // The parts are modelled one unit long along -z from the root (the path
    // just flown): turned along the step and stretched to its length.
    const engine::Quat turn = engine::math::LookRotation(step / length);
    engine::Object& root = GetObject();
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        engine::Object& part = root.Child(i);
        const engine::Vec3 p = part.LocalPosition();
        // Offsets are stretched along with the scale below, so the parts keep their spacing: with
        // a step 2 long, a part at z -0.5 moves to -1 before the turn.
        part.SetLocalPosition(turn * engine::Vec3(p.x, p.y, p.z * length));
        part.SetLocalRotation(turn * part.LocalRotation());
        const engine::Vec3 s = part.LocalScale();
        part.SetLocalScale({s.x, s.y, s.z * length});
    }
}

engine::Routine BulletTrail::TrailMoveCoroutine(engine::Vec3 startPos, engine::Vec3 endPos) {
    // A 10-unit flight with frameCount 5 moves 2 units a frame. The test avoids dividing by zero.
    const engine::Vec3 step =
        frameCount > 0 ? (endPos - startPos) / static_cast<float>(frameCount) : engine::Vec3(0.f);
    AlignParts(step);
    while (frameCount > 0) {
        engine::Object& o = GetObject();
        o.SetPosition(o.Position() + step);
        --frameCount;
        co_await engine::WaitFrames(1);
    }
    GetScene().Destroy(GetObject());
}

}  // namespace game
