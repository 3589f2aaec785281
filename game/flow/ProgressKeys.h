#pragma once
// Every entry the game keeps in the progress store, defined once with its type
// and the value a read returns when it is absent. Readers and writers go
// through these descriptors; nobody spells a key string of their own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace game {

enum class KeyType { Int, String };

struct IntKey {
    std::string_view name;
    std::int32_t absent;
    std::int32_t Read(engine::KeyValueStore& s) const { return s.GetInt(name, absent); }
    void Write(engine::KeyValueStore& s, std::int32_t v) const { s.SetInt(name, v); }
};

struct StringKey {
    std::string_view name;
    std::string_view absent;
    std::string Read(engine::KeyValueStore& s) const { return s.GetString(name, absent); }
    void Write(engine::KeyValueStore& s, std::string_view v) const { s.SetString(name, v); }
    bool Exists(engine::KeyValueStore& s) const { return s.HasKey(name); }
};

// A fixed prefix followed by a decimal index with no leading zeros.
struct IntKeyFamily {
    std::string_view prefix;
    std::int32_t absent;
    std::string Key(int index) const { return std::string(prefix) + std::to_string(index); }
    std::int32_t Read(engine::KeyValueStore& s, int index) const { return s.GetInt(Key(index), absent); }
    void Write(engine::KeyValueStore& s, int index, std::int32_t v) const { s.SetInt(Key(index), v); }
};

namespace keys {
// Level flow and squad.
inline constexpr IntKey Reload{"Reload", 0};
inline constexpr IntKey LevelCount{"levelCount", 0};
inline constexpr IntKey CompleteLevels{"CompleteLevels", 0};
inline constexpr IntKey LevelNumber{"levelNumber", 0};
inline constexpr IntKey LevelLoopsCount{"levelLoopsCount", 0};
inline constexpr IntKey GameSaved{"GameSaved", 0};
inline constexpr IntKey CharactersCount{"CharactersCount", 0};
inline constexpr IntKeyFamily CharactersIndex{"CharactersIndex", 0};
// Economy.
inline constexpr IntKey PlayerSaved{"PlayerSaved", 0};
inline constexpr IntKey MoneysCount{"MoneysCount", 0};
inline constexpr IntKey CurrentIncomeLevel{"currentIncomeLevel", 0};
inline constexpr IntKey CurrentPowerLevel{"currentPowerLevel", 0};
inline constexpr IntKey CurrentBuyPlusOneLevel{"currentBuyPlusOneLevel", 0};
inline constexpr IntKey Ads{"ads", 0};
// Presentation.
inline constexpr IntKey VibrationsSettings{"VibrationsSettings", 0};
inline constexpr StringKey StoredData{"StoredData", ""};
// Ads and analytics.
inline constexpr IntKey AdClose{"AdClose", 0};
inline constexpr IntKey RewardedWatched{"RewardedWatched", 0};
inline constexpr StringKey Singular{"Singular", "FirstTime"};
inline constexpr StringKey Kochava{"Kochava", "FirstTime"};
inline constexpr StringKey Tenjin{"Tenjin", "FirstTime"};
inline constexpr StringKey Adjust{"Adjust", "FirstTime"};
inline constexpr IntKey SingularRegInit{"SingularRegInit", 0};
inline constexpr IntKey KochavaRegInit{"KochavaRegInit", 0};
inline constexpr IntKey TenjinRegInit{"TenjinRegInit", 0};
inline constexpr IntKey AdjustRegInit{"AdjustRegInit", 0};
inline constexpr IntKeyFamily EventLevelReached{"EventLevelReached", 1};
inline constexpr IntKeyFamily EventSessionReached{"EventSessionReached", 1};
inline constexpr IntKey LevelsPlayed{"LevelsPlayed", 0};
inline constexpr IntKey SessionsPlayed{"SessionsPlayed", 0};
}  // namespace keys

// What the key list says about one concrete key string.
struct KeyDescription {
    std::string key;
    KeyType type;
    std::int32_t intAbsent = 0;
    std::string stringAbsent;
};

// Looks a key up among the single keys and the key families (prefix +
// decimal index; a level number followed by a difficulty text). nullopt for
// a key the game does not know.
std::optional<KeyDescription> DescribeKey(std::string_view key);

// The single keys, in the order of the list above (for listings).
std::vector<KeyDescription> SingleKeys();

}  // namespace game
