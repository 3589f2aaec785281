#pragma once
#include <string_view>

namespace game {

// The level state every subsystem watches. Stored and compared by value.
// None, LevelFailed and Merge are declared but never entered.
enum class EnumLevelState : int {
    None = 0,
    Lobby = 1,
    Running = 2,
    LevelComplete = 3,
    LevelFailed = 4,
    Merge = 5,
    Fight = 6,
    FinalDance = 7,
};

inline std::string_view ToString(EnumLevelState s) {
    switch (s) {
        case EnumLevelState::None:
            return "None";
        case EnumLevelState::Lobby:
            return "Lobby";
        case EnumLevelState::Running:
            return "Running";
        case EnumLevelState::LevelComplete:
            return "LevelComplete";
        case EnumLevelState::LevelFailed:
            return "LevelFailed";
        case EnumLevelState::Merge:
            return "Merge";
        case EnumLevelState::Fight:
            return "Fight";
        case EnumLevelState::FinalDance:
            return "FinalDance";
    }
    return "?";
}

}  // namespace game
