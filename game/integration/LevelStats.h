#pragma once
// Counts the distinct levels played and the sessions, and hands the counts
// to the milestones (Integration). One per world, kept across scene loads.
//
// UpdateLevelPlayed(diff, level) is called once per confirmed win (the win
// panel's control), with the level number the player was shown and the
// difficulty text of these settings (LevelPlayedReporter). A level counts
// once per level and difficulty ("level completed previously" after that);
// every call counts a session.
#include <string>

#include "engine/core/Component.h"

namespace game {

class LevelStats : public engine::Component {
public:
    static LevelStats* instance(engine::Scene& world);

    int levelsPlayed = 0;
    std::string difficulty;
    bool Level_Based_Game = true;
    bool Session_Based_Game = true;

    void UpdateLevelPlayed(const std::string& diff, int level);

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;
};

}  // namespace game
