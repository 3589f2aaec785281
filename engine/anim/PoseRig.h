#pragma once
// Procedural animation of a character's bone tree, driven by the flags of the
// Animator on the rig's object or the nearest ancestor.
//
// Each late update the rig picks a pose from the flags (precedence: Grabbed,
// FinalDance, Fight, Running, idle; a fight is swung or aimed by weaponGrip),
// samples it at the seconds since it began and writes every assigned bone's
// local pose as its rest pose plus that pose's offset (BonePose.h). A change
// of pose cross-fades from what was shown over blendSeconds, so flag changes
// never snap.
//
// Contract:
//  - rest poses are the bones' local poses when the rig is created (a bone
//    assigned later: when it is assigned);
//  - while the animator is switched off (Animator::IsEnabled() false) the rig
//    writes nothing and its clocks stand still: the pose holds and carries on
//    from there when the animator is back on. Without any animator the rig
//    shows the idle pose;
//  - a bone with a RigidBody that is not kinematic (an active ragdoll) is
//    never written: physics moves it;
//  - a bone that has been removed is skipped;
//  - only local poses that differ from the current ones are written, so a
//    held pose does not bump pose stamps.
#include <array>
#include <cstdint>

#include "engine/anim/BonePose.h"
#include "engine/anim/PoseRole.h"
#include "engine/anim/PoseState.h"
#include "engine/anim/WeaponGrip.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"

namespace engine {

class Animator;
class Object;
class PoseSampler;
class RigidBody;

class PoseRig : public Component {
public:
    // The weapon the character fights with; the game sets it when it equips
    // one. Changing it during a fight blends to the other fight pose.
    WeaponGrip weaponGrip = WeaponGrip::Melee;
    // Seconds a change of pose takes to blend in; 0 or less switches at once.
    float blendSeconds = 0.15f;

    // Assigns (or, with nullptr, clears) the bone of a role.
    void SetBone(PoseRole role, Object* bone);
    Object* Bone(PoseRole role) const;

    // One shot of a firearm: kicks the aiming arms up for a moment. Shows in
    // the fire-fight pose only; a new shot restarts the kick.
    void Recoil();
    // One melee blow that lands in `seconds`: from now on the swing is
    // played once per blow, timed so its chop comes at the blow, and rests
    // at the ready between blows (instead of looping on its own).
    void StrikeIn(float seconds);

    // The pose shown (or blending in) as of the last animated frame.
    PoseState State() const { return state_; }

    void OnCreated() override;
    void OnLateUpdate() override;

private:
    struct Slot {
        Weak<Object> bone;
        LocalPose rest;
        // The bone's RigidBody as found at the bone's subtree stamp bodyAt.
        Weak<RigidBody> body;
        std::uint64_t bodyAt = kNotLooked;
    };
    static constexpr std::uint64_t kNotLooked = ~std::uint64_t{0};
    // Where the flags the poses read sit in an animator (Animator::IndexOf),
    // looked up again when the animator or its number of flags changes.
    struct FlagPlaces {
        Weak<Animator> of;
        std::size_t declared = 0;
        std::array<int, 4> index{-1, -1, -1, -1};  // running, fight, grabbed, final dance
    };
    // A physics-driven bone (a RigidBody that is not kinematic) is left alone.
    static bool MovedByPhysics(Slot& slot, const Object& bone);
    Slot& SlotOf(PoseRole role) { return slots_[static_cast<std::size_t>(role)]; }
    static void RecordRest(Slot& slot);
    Animator* FindAnimator();
    PoseFlags ReadFlags(Animator& animator);
    void Apply(const Pose& pose);

    std::array<Slot, kPoseRoleCount> slots_;
    Weak<Animator> animator_;
    FlagPlaces flagPlaces_;
    // The world's shared clip samples (its WorldState keeps them for the
    // life of the scene); found on the first animated frame.
    PoseSampler* sampler_ = nullptr;

    PoseState state_ = PoseState::Idle;
    float stateSeconds_ = 0.f;  // animated seconds since state_ began, wrapped at pose_clips::kWholeLoop
    float blend_ = 1.f;         // 0 at a change of pose, 1 once it has blended in
    float sinceRecoil_ = 1e3f;  // animated seconds since the last shot
    bool strikeTimed_ = false;  // the swing follows StrikeIn
    float toStrike_ = 1e3f;     // animated seconds until the next blow (negative: since it)
    Pose from_{};               // shown when the pose last changed
    Pose shown_{};              // written on the last animated frame
};

}  // namespace engine
