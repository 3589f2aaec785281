#include "engine/anim/PoseClips.h"

#include <cmath>

namespace engine::pose_clips {

namespace {
constexpr float kTau = 6.28318531f;

// Sides of the limbs: the left ones sit at -x.
constexpr float kLeft = -1.f;
constexpr float kRight = 1.f;

float Wave(float hertz, float t, float phase = 0.f) {
    return std::sin(kTau * hertz * t + phase);
}

// A limb hanging along -y: its far end swings forward (+z) by forward
// degrees, then out to its side by outward degrees (negative: across the body).
Quat Limb(float forward, float outward, float side) {
    return math::Euler(-forward, 0.f, side * outward);
}

// A bone rising along +y: pitch leans it forward (+z), yaw turns its front to
// the right (+x), roll tips it toward -x.
Quat Spine(float pitch, float yaw = 0.f, float roll = 0.f) {
    return math::Euler(pitch, yaw, roll);
}

// Eased keys of one loop: value at u in [0, 1), the last key's value equal to
// the first so the loop has no seam. Cosine easing stops at every key.
struct Key {
    float u;
    float value;
};
template <std::size_t N>
float Keyed(const Key (&keys)[N], float u) {
    for (std::size_t i = 1; i < N; ++i) {
        if (u > keys[i].u) continue;
        const float span = keys[i].u - keys[i - 1].u;
        const float f = span > 0.f ? (u - keys[i - 1].u) / span : 1.f;
        const float eased = 0.5f - 0.5f * std::cos(f * kTau * 0.5f);
        return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * eased;
    }
    return keys[N - 1].value;
}

float LoopPhase(float t, float period) {
    const float u = std::fmod(t / period, 1.f);
    return u < 0.f ? u + 1.f : u;
}

void Set(Pose& p, PoseRole role, const Quat& rotation, const Vec3& position = Vec3(0.f)) {
    At(p, role) = BonePose{rotation, position};
}
}  // namespace

Pose Idle(float t) {
    const float breath = Wave(0.3f, t);
    const float look = Wave(0.13f, t);
    Pose p;
    Set(p, PoseRole::Pelvis, math::Identity(), {0.f, 0.006f * breath, 0.f});
    Set(p, PoseRole::Torso, Spine(1.5f * breath));
    Set(p, PoseRole::Head, Spine(-1.f * breath, 4.f * look));
    Set(p, PoseRole::ArmL, Limb(1.5f * breath, 4.f + breath, kLeft));
    Set(p, PoseRole::ArmR, Limb(1.5f * breath, 4.f + breath, kRight));
    return p;
}

Pose Run(float t) {
    const float phase = kTau * t / kRunCycle;
    const float s = std::sin(phase);
    // Highest at each mid-stride, level at the start of the cycle.
    const float bob = 0.035f * 0.5f * (1.f - std::cos(2.f * phase));
    Pose p;
    Set(p, PoseRole::Pelvis, Spine(0.f, 6.f * s), {0.f, bob, 0.f});
    Set(p, PoseRole::Torso, Spine(10.f, -4.f * s));
    Set(p, PoseRole::Head, Spine(-6.f));
    Set(p, PoseRole::LegL, Limb(35.f * s, 0.f, kLeft));
    Set(p, PoseRole::LegR, Limb(-35.f * s, 0.f, kRight));
    // Each arm goes back while the leg on its side goes forward.
    Set(p, PoseRole::ArmL, Limb(-30.f * s, 8.f, kLeft));
    Set(p, PoseRole::ArmR, Limb(30.f * s, 8.f, kRight));
    return p;
}

Pose MeleeSwing(float t) {
    const float u = LoopPhase(t, kMeleeSwing);
    // Ready in front, wound up overhead, chopped down past the ready pose, back.
    static const Key kArm[] = {{0.f, 40.f}, {0.45f, 170.f}, {0.65f, 15.f}, {1.f, 40.f}};
    // The right shoulder draws back for the wind-up and drives through the strike.
    static const Key kTwist[] = {{0.f, 0.f}, {0.45f, 15.f}, {0.65f, -15.f}, {1.f, 0.f}};
    Pose p;
    Set(p, PoseRole::Torso, Spine(8.f, Keyed(kTwist, u)));
    Set(p, PoseRole::Head, Spine(-6.f, -0.5f * Keyed(kTwist, u)));
    Set(p, PoseRole::ArmR, Limb(Keyed(kArm, u), 10.f, kRight));
    Set(p, PoseRole::ArmL, Limb(35.f, 10.f, kLeft));
    Set(p, PoseRole::LegL, Limb(15.f, 4.f, kLeft));
    Set(p, PoseRole::LegR, Limb(-10.f, 4.f, kRight));
    return p;
}

Pose Aim(float t, float sinceRecoil) {
    constexpr float kRise = 0.05f;  // seconds to the top of the kick
    const float s = std::max(sinceRecoil, 0.f) / kRise;
    const float kick = s * std::exp(1.f - s);  // 0 at the shot, 1 at kRise, then fading
    const float breath = Wave(0.3f, t);
    Pose p;
    Set(p, PoseRole::Torso, Spine(4.f - 4.f * kick));
    Set(p, PoseRole::Head, Spine(-4.f - 2.f * kick));
    // The right hand holds the grip, the left reaches across to steady it;
    // the muzzle climbs with the kick.
    Set(p, PoseRole::ArmR, Limb(88.f + breath + 12.f * kick, -6.f, kRight));
    Set(p, PoseRole::ArmL, Limb(85.f + breath + 12.f * kick, -14.f, kLeft));
    Set(p, PoseRole::LegL, Limb(8.f, 3.f, kLeft));
    Set(p, PoseRole::LegR, Limb(-6.f, 3.f, kRight));
    return p;
}

Pose Dangle(float t) {
    const float sway = Wave(0.9f, t);
    Pose p;
    Set(p, PoseRole::Pelvis, Spine(0.f, 0.f, 3.f * sway));
    Set(p, PoseRole::Torso, Spine(-3.f));
    Set(p, PoseRole::Head, Spine(12.f, 0.f, -4.f * sway));
    Set(p, PoseRole::LegL, Limb(8.f + 14.f * sway, 5.f, kLeft));
    Set(p, PoseRole::LegR, Limb(8.f + 14.f * Wave(0.9f, t, 2.1f), 5.f, kRight));
    Set(p, PoseRole::ArmL, Limb(165.f + 8.f * Wave(1.3f, t), 15.f, kLeft));
    Set(p, PoseRole::ArmR, Limb(165.f + 8.f * Wave(1.3f, t, 1.4f), 15.f, kRight));
    return p;
}

Pose Dance(float t) {
    const float phase = kTau * t / kDanceLoop;
    const float s = std::sin(phase);
    const float bounce = 0.5f * (1.f - std::cos(2.f * phase));  // one bounce a beat
    const float leftUp = 0.5f * (1.f + s);
    Pose p;
    Set(p, PoseRole::Pelvis, Spine(0.f, 0.f, 8.f * s), {0.05f * s, 0.03f * bounce, 0.f});
    Set(p, PoseRole::Torso, Spine(0.f, 12.f * s, -10.f * s));
    Set(p, PoseRole::Head, Spine(10.f * bounce, 0.f, 6.f * s));
    Set(p, PoseRole::ArmL, Limb(20.f, 30.f + 110.f * leftUp, kLeft));
    Set(p, PoseRole::ArmR, Limb(20.f, 30.f + 110.f * (1.f - leftUp), kRight));
    Set(p, PoseRole::LegL, Limb(0.f, 10.f * leftUp, kLeft));
    Set(p, PoseRole::LegR, Limb(0.f, 10.f * (1.f - leftUp), kRight));
    return p;
}

Pose ForState(PoseState state, float t, float sinceRecoil) {
    switch (state) {
        case PoseState::Running:
            return Run(t);
        case PoseState::MeleeFight:
            return MeleeSwing(t);
        case PoseState::FireFight:
            return Aim(t, sinceRecoil);
        case PoseState::Grabbed:
            return Dangle(t);
        case PoseState::FinalDance:
            return Dance(t);
        case PoseState::Idle:
            break;
    }
    return Idle(t);
}

}  // namespace engine::pose_clips
