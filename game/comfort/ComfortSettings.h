#pragma once
// The player's comfort and display choices, kept in their own small file in
// the data folder (settings.json), apart from the game's progress. Every
// comfort option is off by default, so the game plays as designed until the
// player asks otherwise.
//
// File policy: a missing file is the defaults; a file that is not a JSON
// object is ignored as a whole with one warning naming it; a key of the
// wrong type is ignored with a warning naming the key and the value, the
// others still apply; unknown keys are ignored (a newer game's file).
// Saving writes a temporary file beside it and renames it over, so a crash
// never leaves half a file.
#include <string>

namespace game {

struct ComfortSettings {
    // A tap starts the run and another tap stops it, instead of holding.
    bool tapToRun = false;
    // The interface's text a size larger.
    bool largerText = false;
    // Shorter camera blends and no fly-over at the start of the run.
    bool reducedMotion = false;
    // Board cells in strong, clearly different colours.
    bool highContrast = false;
    // At most this many frames a second (0: no cap beyond the display's).
    int frameCap = 0;

    // Frame caps the settings row steps through.
    static constexpr int kFrameCaps[] = {0, 30, 60, 120};
    // How much larger the text is with largerText.
    static constexpr float kLargerTextScale = 1.25f;
    // Camera blend, seconds, with reducedMotion.
    static constexpr float kReducedBlendSeconds = 0.25f;

    bool operator==(const ComfortSettings&) const = default;
};

// Reads path into *out (defaults first); false only when the file exists
// and was ignored as a whole (logged).
bool LoadComfortSettings(const std::string& path, ComfortSettings* out);
// False with a warning naming the file when it cannot be written.
bool SaveComfortSettings(const std::string& path, const ComfortSettings& settings);

}  // namespace game
