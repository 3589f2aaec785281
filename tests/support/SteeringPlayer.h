#pragma once
// A headless player for the run: it clicks PLAY, holds the pointer and
// slides it the way a careful player's finger would, through the program's
// own pointer input. Each frame it looks ahead along the course: for every
// lane the squad can slide to it predicts when a unit would first touch a
// trap if it kept running (moving traps are played forward along their
// motion), keeps to a lane that stays clear, prefers one through a bonus gate
// and, when every lane is blocked by a moving trap, lets go and waits for it
// to swing or slide past. Deterministic: no clock, no random draws.
#include <map>
#include <vector>

#include "app/GameSession.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
}
namespace game {
class TrapMotion;
}

namespace testing_support {

class SteeringPlayer {
public:
    struct Outcome {
        bool reachedFight = false;
        int squadAtStart = 0;  // units when PLAY is clicked
        int squadAtFight = 0;  // units when the fight starts
        int bonusesTaken = 0;  // gates picked up on the way
        int framesHeld = 0;
        int framesWaited = 0;
    };

    explicit SteeringPlayer(app::GameSession& session) : session_(session) {}

    // From the lobby: PLAY, the scripted start, then the steered run until
    // the fight starts, the squad is gone or mostFrames have passed.
    Outcome PlayCourse(int mostFrames = 60 * 90);

private:
    struct Hazard {
        engine::Collider* collider;
        game::TrapMotion* motion;  // nearest moving part above the collider; may be null
    };

    void CollectHazards();
    // Seconds of holding toward lane x before a unit first comes too close
    // to a trap (kHorizon when none does); hold false: standing still.
    float TimeToContact(float laneX, bool hold) const;
    // True when the world point p lies within margin of the hazard after
    // another `ahead` seconds of its motion.
    bool Touches(const Hazard& h, const engine::Vec3& p, float ahead, float margin) const;
    float ChooseLane(float& contact) const;
    void SlidePointerToward(float laneX);
    int LiveUnits() const;
    int BonusesLeft() const;

    static constexpr float kHorizon = 1.2f;  // seconds looked ahead
    static constexpr float kCommit = 0.35f;  // seconds clear enough to keep running
    static constexpr float kSample = 0.1f;   // seconds between look-ahead samples
    // World units kept between a unit's axis and a trap's surface: kMargin,
    // and for a unit whose moving capsule is wider than kMargin less
    // kClearance (the fourth tier and up), its radius and kClearance.
    static constexpr float kMargin = 0.45f;
    static constexpr float kClearance = 0.05f;
    static constexpr float kLaneStep = 0.3f;

    app::GameSession& session_;
    std::vector<Hazard> hazards_;
    // The rest pose of every moving part, taken in the lobby where the traps
    // stand still; with the time they have moved, their pose at any moment.
    std::map<const game::TrapMotion*, engine::LocalPose> rest_;
    float motionTime_ = 0.f;  // seconds the traps have moved
    engine::Vec2 pointer_{270.f, 600.f};
    bool held_ = false;
    float worldPerPixel_ = 0.f;  // squad target x per pointer pixel, measured on the first slide
    float lastTargetX_ = 0.f;
    float lastSlide_ = 0.f;
};

}  // namespace testing_support
