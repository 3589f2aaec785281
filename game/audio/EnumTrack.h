#pragma once
// The game's music tracks. None and TrackTest keep their values; new tracks
// are appended. TrackTest plays from the T debug key; LobbyMusic is the
// music loop started at the first Lobby.
#include <iterator>
#include <string_view>

namespace game {

enum class EnumTrack {
    None = 0,
    TrackTest = 1,
    LobbyMusic = 2,
};

inline constexpr std::string_view kEnumTrackNames[] = {"None", "TrackTest", "LobbyMusic"};

inline std::string_view ToString(EnumTrack t) {
    const auto i = static_cast<std::size_t>(t);
    return i < std::size(kEnumTrackNames) ? kEnumTrackNames[i] : std::string_view("Unknown");
}

}  // namespace game
