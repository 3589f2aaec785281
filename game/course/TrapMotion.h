#pragma once
// The motion of one animated trap part: a spin about an axis, a swing to and
// fro about an axis, or a slide to and fro along an axis. The part moves only
// while its trap's animator is switched on, so a trap stands still in the
// lobby and from the run's start on keeps moving for the level's life.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

class TrapMotion : public engine::Component {
public:
    enum class Kind : int { Spin = 0, Swing = 1, Slide = 2 };

    Kind kind = Kind::Spin;
    engine::Vec3 axis{0.f, 1.f, 0.f};  // local to the part's parent; normalised when read
    float speed = 90.f;                // Spin: degrees per second
    float amplitude = 45.f;            // Swing: degrees either side; Slide: world units either side
    float period = 2.f;                // Swing and Slide: seconds per full cycle
    float phase = 0.f;                 // fraction of a cycle (or of a turn) to start at

    // Pose of the part after t seconds of motion, starting from rest.
    engine::LocalPose PoseAt(const engine::LocalPose& rest, float t) const;

    void OnCreated() override;
    void OnUpdate() override;

private:
    engine::LocalPose rest_;
    float elapsed_ = 0.f;
};

}  // namespace game
