/*
 * Plays a course unattended by working the pointer frame by frame, from the Play button until the
 * fight starts, the squad is gone or the frame budget runs out. While the squad runs, the code
 * predicts how soon it would touch a trap in the lanes it could take, picks one, then slides the
 * finger toward it or lifts the finger to wait. The prediction needs the trap parts' rest poses,
 * taken before play begins, and a motion clock that advances after a step. Finger position, last
 * slide and learned pixel ratio carry over between frames.
 */
#include "support/SteeringPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UISystem.h"
#include "game/course/BonusRefs.h"
#include "game/course/TrapMotion.h"
#include "game/course/TrapRefs.h"
#include "game/flow/LevelRefs.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/_GameSettings.h"
#include "game/squad/CharacterRefs.h"
#include "game/squad/CharactersFeature.h"
#include "game/squad/CharactersRunningLogic.h"

namespace testing_support {

namespace {
constexpr float kScreenMiddle = 270.f;
constexpr float kScreenEdge = 40.f;       // pixels kept from either side of a 540-wide screen
constexpr float kMostSlidePixels = 30.f;  // one frame's finger move
constexpr float kLateralSettle = 0.3f;    // seconds the squad takes to slide to a new lane
constexpr float kTrapReach = 3.5f;        // farthest a trap's part reaches from its root along z
constexpr float kBonusAhead = 14.f;       // how far ahead a gate draws the squad
constexpr float kLongestWait = 10.f;      // seconds; after that the squad runs whatever comes

engine::Mat4 PoseMatrix(const engine::LocalPose& p) {
    return engine::math::Compose(p.position, p.rotation, p.scale);
}
}  // namespace

// Must run while the trap parts still stand in their rest poses, because the local pose read here
// is what PoseAt later starts from. Without a current level the hazard list stays empty, so
// nothing counts as a threat.
void SteeringPlayer::CollectHazards() {
    hazards_.clear();
    engine::Scene& scene = session_.GetScene();
    const auto* levels = scene.FindObjectOfType<game::LevelsFeature>();
    const game::LevelRefs* level = levels ? levels->currentLevel.Get() : nullptr;
    if (!level) return;
    auto& rest = rest_;
    rest.clear();
    for (const auto& t : level->traps) {
        game::TrapRefs* trap = t.Get();
        if (!trap) continue;
        for (engine::Collider* c : trap->GetObject().GetComponentsInChildren<engine::Collider>()) {
            // The nearest motion at or above the collider is the one that carries it; null marks a
            // collider that is tested only where it stands.
            game::TrapMotion* motion = c->GetObject().GetComponentInParent<game::TrapMotion>();
            hazards_.push_back({c, motion});
            if (motion) {
                const engine::Object& o = motion->GetObject();
                rest[motion] = {o.LocalPosition(), o.LocalRotation(), o.LocalScale()};
            }
        }
    }
}

// Tells whether point p would be closer than margin to the collider `ahead` seconds from now. The
// scene is not moved: the point is shifted instead, and the collider is queried in its present
// pose.
bool SteeringPlayer::Touches(const Hazard& h, const engine::Vec3& p, float ahead, float margin) const {
    if (!h.collider->IsEnabled()) return false;
    engine::Vec3 q = p;
    if (h.motion && ahead > 0.f) {
        // The point seen from the part where it stands now, moved back by
        // the part's motion from now to then: the same distance to the
        // collider as p has from the collider then.
        const engine::Object& o = h.motion->GetObject();
        const auto& rest = rest_;
        const auto it = rest.find(h.motion);
        if (it != rest.end()) {
            const engine::Mat4 parent = o.Parent() ? o.Parent()->WorldMatrix() : engine::Mat4(1.f);
            const engine::Mat4 now = PoseMatrix({o.LocalPosition(), o.LocalRotation(), o.LocalScale()});
            const engine::Mat4 then = PoseMatrix(h.motion->PoseAt(it->second, motionTime_ + ahead));
            // Read right to left: into the parent's space, into the part's space as it will be,
            // then back out through its present pose. If the part will have moved +1 in x, q ends
            // up at p.x - 1, which keeps the gap the same. The parent itself is taken as still.
            const engine::Vec4 moved =
                parent * now * glm::inverse(then) * glm::inverse(parent) * engine::Vec4(p, 1.f);
            q = engine::Vec3(moved);
        }
    }
    const engine::Vec3 closest = h.collider->ClosestPoint(q);
    return glm::length(closest - q) < margin;
}

// Samples the future in steps of kSample and returns the first time a unit comes too close to a
// hazard. With hold the squad runs toward -z while sliding to laneX; without it the units stay put
// and only the traps move.
float SteeringPlayer::TimeToContact(float laneX, bool hold) const {
    engine::Scene& scene = session_.GetScene();
    const auto* squad = scene.FindObjectOfType<game::CharactersFeature>();
    const engine::Object* parent = squad ? squad->squadParentTransform.Get() : nullptr;
    const auto* settings = game::_GameSettings::instance(scene);
    // Exactly kHorizon is not above the horizon, so the waiting test in PlayCourse does not take
    // this result as a clear spot.
    if (!parent || !settings) return kHorizon;
    const float speed = settings->settings.charactersSpeed;
    const float shift = laneX - parent->Position().x;
    for (float ahead = 0.f; ahead <= kHorizon + 1e-4f; ahead += kSample) {
        // The slide grows linearly and stops at the full shift: for a shift of 0.6, 0.15 s ahead
        // gives 0.3, and from 0.3 s on it stays 0.6. The units share one offset, so the formation
        // is kept.
        const engine::Vec3 move =
            hold ? engine::Vec3(shift * std::min(1.f, ahead / kLateralSettle), 0.f, -speed * ahead)
                 : engine::Vec3(0.f);
        for (const auto& unit : squad->characters) {
            const game::CharacterRefs* refs = unit.Get();
            if (!refs) continue;
            const engine::Vec3 at = refs->GetObject().Position() + move;
            const engine::CapsuleCollider* body = refs->movingCollider.Get();
            const float margin = std::max(kMargin, (body ? body->Radius() : 0.f) + kClearance);
            for (const Hazard& h : hazards_) {
                // The TrapRefs lookup cannot come back null here, since CollectHazards gathered
                // these colliders from under such an object.
                const float z =
                    h.collider->GetObject().GetComponentInParent<game::TrapRefs>()->GetObject().Position().z;
                if (std::abs(z - at.z) > kTrapReach) continue;
                for (const float height : {0.4f, 1.2f})
                    if (Touches(h, at + engine::Vec3(0.f, height, 0.f), ahead, margin)) return ahead;
            }
        }
    }
    // One sample past the horizon means no contact was found, which callers detect with ">
    // kHorizon".
    return kHorizon + kSample;
}

// Scores lanes across the allowed range and returns the best, with its time to contact in
// `contact`. The squad feature, its parent and the settings must exist, as they are used
// unchecked.
float SteeringPlayer::ChooseLane(float& contact) const {
    engine::Scene& scene = session_.GetScene();
    const auto* squad = scene.FindObjectOfType<game::CharactersFeature>();
    const auto* settings = game::_GameSettings::instance(scene);
    const engine::Object* parent = squad->squadParentTransform.Get();
    const engine::Vec3 here = parent->Position();
    const engine::Vec2 bounds = settings->settings.squadCenterBounds;

    // The nearest gate ahead, if any.
    std::optional<float> gateX;
    float gateDistance = kBonusAhead;
    for (const game::BonusRefs* bonus : scene.FindObjectsOfType<game::BonusRefs>()) {
        const engine::Vec3 b = bonus->GetObject().Position();
        const float ahead = here.z - b.z;
        // Distance ahead is positive toward -z, so a squad at z 0 sees a gate at z -10 as 10
        // ahead. A gate keeps its pull until it is 1 unit behind, so the squad does not veer off
        // while crossing it.
        if (ahead > -1.f && ahead < gateDistance) {
            gateDistance = ahead;
            gateX = std::clamp(b.x, bounds.x, bounds.y);
        }
    }

    float best = here.x, bestScore = -std::numeric_limits<float>::max();
    contact = 0.f;
    for (float lane = bounds.x; lane <= bounds.y + 1e-4f; lane += kLaneStep) {
        const float t = TimeToContact(lane, true);
        // Time clear first; then the gate; then the shortest slide.
        float score = std::min(t, kHorizon + kSample) * 100.f - std::abs(lane - here.x);
        // The pull of 3 per unit must exceed the slide cost of 1 per unit. With a gate 2 units
        // aside, staying costs 6 and going there costs 2. A tenth of a second more clear time is
        // worth 10, so safety usually outweighs both.
        if (gateX) score -= 3.f * std::abs(lane - *gateX);
        if (score > bestScore) {
            bestScore = score;
            best = lane;
            contact = t;
        }
    }
    return best;
}

// Steers by feedback: the first small slide shows how far the target moves per pixel, and later
// slides are sized from that ratio.
void SteeringPlayer::SlidePointerToward(float laneX) {
    engine::Scene& scene = session_.GetScene();
    auto* input = scene.GetSystem<engine::Input>();
    const auto* squad = scene.FindObjectOfType<game::CharactersFeature>();
    const engine::Object* target = squad->squadTarget.Get();
    const float targetX = target->Position().x;
    // Measures the effect of the previous call's slide, so a step must have run in between. The
    // ratio keeps its sign and is learned once; a target that barely moved is ignored to avoid a
    // near-zero divisor below.
    if (lastSlide_ != 0.f && worldPerPixel_ == 0.f) {
        const float moved = targetX - lastTargetX_;
        if (std::abs(moved) > 1e-4f) worldPerPixel_ = moved / lastSlide_;
    }
    float slide = 0.f;
    if (worldPerPixel_ == 0.f) {
        slide = std::abs(laneX - targetX) > 0.05f ? 4.f : 0.f;  // a small move to learn the ratio
    } else {
        // At 0.01 units per pixel, a lane 0.2 away needs 20 pixels, while one 0.5 away needs 50
        // and is cut to 30. Slides under half a pixel are dropped so the finger does not jitter.
        slide = std::clamp((laneX - targetX) / worldPerPixel_, -kMostSlidePixels, kMostSlidePixels);
        if (std::abs(slide) < 0.5f) slide = 0.f;
    }
    lastTargetX_ = targetX;
    lastSlide_ = slide;
    if (slide == 0.f) return;
    if (pointer_.x + slide < kScreenEdge || pointer_.x + slide > 540.f - kScreenEdge) {
        // Out of room on the screen: lift the finger and put it down in the
        // middle again, as a player would.
        input->FeedPointerUp(pointer_);
        held_ = false;
        // Cleared so that the coming jump back to the middle is not measured as the result of a
        // slide.
        lastSlide_ = 0.f;
        return;
    }
    pointer_.x += slide;
    input->FeedPointerMove(pointer_);
}

// Counts roster entries whose unit still exists; entries of lost units may remain in the list, so
// its size would not do.
int SteeringPlayer::LiveUnits() const {
    const auto* squad = session_.GetScene().FindObjectOfType<game::CharactersFeature>();
    if (!squad) return 0;
    return static_cast<int>(std::count_if(squad->characters.begin(), squad->characters.end(),
                                          [](const auto& u) { return static_cast<bool>(u); }));
}

int SteeringPlayer::BonusesLeft() const {
    return static_cast<int>(session_.GetScene().FindObjectsOfType<game::BonusRefs>().size());
}

SteeringPlayer::Outcome SteeringPlayer::PlayCourse(int mostFrames) {
    Outcome out;
    engine::Scene& scene = session_.GetScene();
    auto* levels = scene.FindObjectOfType<game::LevelsFeature>();
    auto* input = scene.GetSystem<engine::Input>();
    if (!levels || !input) return out;
    // Comes before the Play click so that the rest poses are read before the course starts.
    CollectHazards();
    out.squadAtStart = LiveUnits();
    const int bonuses = BonusesLeft();
    engine::UISystem::ClickByName(scene, "PlayButton");
    float dt = 1.f / 60.f;  // the last frame's step
    float waited = 0.f;
    for (int frame = 0; frame < mostFrames; ++frame) {
        if (levels->state == game::EnumLevelState::Fight) {
            out.reachedFight = true;
            break;
        }
        if (LiveUnits() == 0) break;
        const bool running = levels->state == game::EnumLevelState::Running &&
                             scene.FindObjectOfType<game::CharactersRunningLogic>()->isRunningActivate;
        if (running) {
            float contact = 0.f;
            // Chosen anew each running frame, as the traps' positions and the squad's own have
            // changed since the last one.
            const float lane = ChooseLane(contact);
            // Running on is fine while the first touch is further off than a
            // stop takes; otherwise wait where the squad stands, if that is safe.
            const bool wait =
                contact <= kCommit && waited < kLongestWait &&
                TimeToContact(
                    scene.FindObjectOfType<game::CharactersFeature>()->squadParentTransform->Position().x,
                    false) > kHorizon;
            if (wait) {
                if (held_) input->FeedPointerUp(pointer_);
                held_ = false;
                waited += dt;
                ++out.framesWaited;
            } else {
                waited = 0.f;
                // The first frame only puts the finger down; sliding starts on the next one, when
                // there is a held pointer to move.
                if (!held_) {
                    pointer_ = {kScreenMiddle, 480.f};
                    input->FeedPointerDown(pointer_);
                    held_ = true;
                    lastSlide_ = 0.f;
                } else {
                    SlidePointerToward(lane);
                }
                ++out.framesHeld;
            }
        }
        // Pointer events fed above take effect in this step, and the clock below advances by the
        // time it really took.
        session_.Step();
        dt = scene.GetTime().deltaTime;
        // One clock serves all the traps, so the loop stops at the first enabled animator; going
        // on would add dt once per moving collider.
        for (const Hazard& h : hazards_)
            if (h.motion) {
                const auto* trap = h.motion->GetObject().GetComponentInParent<game::TrapRefs>();
                if (trap && trap->animator && trap->animator->IsEnabled()) {
                    motionTime_ += dt;
                    break;
                }
            }
    }
    if (held_) input->FeedPointerUp(pointer_);
    held_ = false;
    // Read again because the last permitted step may have started the fight after the check at the
    // top of the loop.
    out.reachedFight = levels->state == game::EnumLevelState::Fight;
    out.squadAtFight = LiveUnits();
    out.bonusesTaken = bonuses - BonusesLeft();
    return out;
}

}  // namespace testing_support
