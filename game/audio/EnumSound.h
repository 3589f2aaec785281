#pragma once
// The game's sounds. The first nine values are fixed (stored data and
// settings refer to them by these numbers); new sounds are appended.
//
// What plays each (GameSoundsLogic, the settings panel):
//   SoundTest       the S debug key
//   AppleCollected  coins paid or gathered (AudioFeature.OnCoin)
//   LevelComplete   the win jingle, when the last enemy is beaten
//   Bounce          a tap on a settings panel control
//   TargetBreak     an enemy arrested
//   Unstuck         a unit lifted off its cell
//   Stuck           a unit set down on a cell (move or swap)
//   Launch          the run starts
//   Merge           two units merged
//   Shot            a pistol or automatic shot (AudioFeature.OnShot), rate-limited
//   Hit             a unit or an enemy hit, rate-limited
//   LevelFailed     the lose jingle, when the last unit falls
//   ShotShotgun     a shotgun shot, rate-limited with the shots
//   MeleeHit        a melee blow (AudioFeature.OnShot with Melee), the same
#include <iterator>
#include <string_view>

namespace game {

enum class EnumSound {
    None = 0,
    SoundTest = 1,
    AppleCollected = 2,
    LevelComplete = 3,
    Bounce = 4,
    TargetBreak = 5,
    Unstuck = 6,
    Stuck = 7,
    Launch = 8,
    Merge = 9,
    Shot = 10,
    Hit = 11,
    LevelFailed = 12,
    ShotShotgun = 13,
    MeleeHit = 14,
};

inline constexpr std::string_view kEnumSoundNames[] = {
    "None",        "SoundTest", "AppleCollected", "LevelComplete", "Bounce",
    "TargetBreak", "Unstuck",   "Stuck",          "Launch",        "Merge",
    "Shot",        "Hit",       "LevelFailed",    "ShotShotgun",   "MeleeHit",
};

inline std::string_view ToString(EnumSound s) {
    const auto i = static_cast<std::size_t>(s);
    return i < std::size(kEnumSoundNames) ? kEnumSoundNames[i] : std::string_view("Unknown");
}

}  // namespace game
