/*
 * Answers questions about key strings from three constant tables that gather the descriptors of
 * the header. DescribeKey tries exact names first, then the prefixed families, then the
 * level-number-plus-text form, and the first match wins. SingleKeys lists just the exact names.
 * Nothing here touches the store.
 */
#include "game/flow/ProgressKeys.h"

#include <cctype>

namespace game {

namespace {
struct Entry {
    std::string_view name;
    KeyType type;
    std::int32_t intAbsent;
    std::string_view stringAbsent;
};

// A descriptor has to be entered in these tables as well as declared: one left out still reads and
// writes, but DescribeKey and SingleKeys do not know it.
constexpr IntKey kIntKeys[] = {
    keys::Reload,
    keys::LevelCount,
    keys::CompleteLevels,
    keys::LevelNumber,
    keys::LevelLoopsCount,
    keys::GameSaved,
    keys::CharactersCount,
    keys::PlayerSaved,
    keys::MoneysCount,
    keys::CurrentIncomeLevel,
    keys::CurrentPowerLevel,
    keys::CurrentBuyPlusOneLevel,
    keys::Ads,
    keys::VibrationsSettings,
    keys::AdClose,
    keys::RewardedWatched,
    keys::SingularRegInit,
    keys::KochavaRegInit,
    keys::TenjinRegInit,
    keys::AdjustRegInit,
    keys::LevelsPlayed,
    keys::SessionsPlayed,
};
constexpr StringKey kStringKeys[] = {keys::StoredData, keys::Singular, keys::Kochava, keys::Tenjin,
                                     keys::Adjust};
constexpr IntKeyFamily kFamilies[] = {keys::CharactersIndex, keys::EventLevelReached,
                                      keys::EventSessionReached};

// Accepts only what std::to_string gives for a non-negative int: "0" and "12" pass, "012" does
// not. The limit of nine digits keeps the value within 32 bits (at most 999999999).
bool IsDecimalIndex(std::string_view s) {
    if (s.empty() || s.size() > 9) return false;
    if (s.size() > 1 && s[0] == '0') return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

std::optional<KeyDescription> DescribeKey(std::string_view key) {
    for (const auto& k : kIntKeys)
        if (k.name == key) return KeyDescription{std::string(key), KeyType::Int, k.absent, {}};
    for (const auto& k : kStringKeys)
        if (k.name == key) return KeyDescription{std::string(key), KeyType::String, 0, std::string(k.absent)};
    // The size test demands at least one character after the prefix. "EventLevelReached3" leaves
    // "3" and matches with absent value 1; "EventLevelReached" alone does not match.
    for (const auto& f : kFamilies) {
        if (key.size() > f.prefix.size() && key.substr(0, f.prefix.size()) == f.prefix &&
            IsDecimalIndex(key.substr(f.prefix.size())))
            return KeyDescription{std::string(key), KeyType::Int, f.absent, {}};
    }
    // A level number followed by a difficulty text, e.g. "12Hard".
    std::size_t digits = 0;
    while (digits < key.size() && std::isdigit(static_cast<unsigned char>(key[digits]))) ++digits;
    // For "12Hard" digits is 2, "12" passes as an index and "Hard" is all letters, so it is an Int
    // key. A bare "12", "012Hard" and "12Hard2" are refused.
    if (digits > 0 && IsDecimalIndex(key.substr(0, digits)) && digits < key.size()) {
        bool text = true;
        for (std::size_t i = digits; i < key.size(); ++i)
            if (!std::isalpha(static_cast<unsigned char>(key[i])) && key[i] != '_') text = false;
        if (text) return KeyDescription{std::string(key), KeyType::Int, 0, {}};
    }
    return std::nullopt;
}

std::vector<KeyDescription> SingleKeys() {
    std::vector<KeyDescription> out;
    for (const auto& k : kIntKeys) out.push_back({std::string(k.name), KeyType::Int, k.absent, {}});
    for (const auto& k : kStringKeys)
        out.push_back({std::string(k.name), KeyType::String, 0, std::string(k.absent)});
    return out;
}

}  // namespace game
