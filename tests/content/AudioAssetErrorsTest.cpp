// Broken sound data stops the load with the file, entry, field and value:
// the recipes of the clips, the settings that name them, and the pools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/AssetError.h"
#include "content/AssetLoader.h"
#include "support/AssetCopy.h"

namespace content_test {
namespace {

using testing_support::AssetCopy;
using testing_support::AssetEdit;

// Damages one spot of audio.json per case in a fresh copy of the assets and compares the
// AssetError from the load with the expected parts. Entry and field must match exactly; the value
// and the further words need only occur in what the error reports. A case holds a single edit, so
// the error can come from nothing else.
struct AudioCase {
    const char* what;
    AssetEdit edit;
    std::string entry, field, value, words;
};

TEST(AudioAssetErrors, NameTheFileEntryFieldAndValue) {
    const std::string f = "audio.json";
    // The entry is the path to the enclosing object and the field is the rest, so the edit at
    // notes/1/0 is reported as notes[1] of its layer. In the pattern "E6 ? C7" only the step "?"
    // is named, not the whole text. For an unknown name the words are a different one, such as
    // "SoundTest" for "Bang", which the message has to mention.
    const AudioCase cases[] = {
        {"a sound type the game does not know", AssetEdit::Set(f, "/settings/sounds/0/type", "Bang"),
         "settings.sounds[0]", "type", "\"Bang\"", "SoundTest"},
        {"a track type the game does not know", AssetEdit::Set(f, "/settings/tracks/1/type", "Disco"),
         "settings.tracks[1]", "type", "\"Disco\"", "LobbyMusic"},
        {"an entry naming no clip", AssetEdit::Set(f, "/settings/sounds/2/clip", "tada"),
         "settings.sounds[2]", "clip", "\"tada\"", "no clip"},
        {"a negative fade time", AssetEdit::Set(f, "/settings/trackFadeTime", -0.5), "settings",
         "trackFadeTime", "-0.5", "out of range"},
        {"one track source: no cross-fade", AssetEdit::Set(f, "/pools/tracks", 1), "pools", "tracks", "1",
         "two track sources"},
        {"a note that is not a note", AssetEdit::Set(f, "/clips/coin/layers/0/notes/1/0", "H9"),
         "clips.coin.layers[0]", "notes[1]", "H9", "note name"},
        {"a pattern step that is not a step",
         AssetEdit::Set(f, "/clips/merge/layers/2/pattern/steps", "E6 ? C7"), "clips.merge.layers[2].pattern",
         "steps", "\"?\"", "a chord"},
        {"an unknown waveform", AssetEdit::Set(f, "/clips/hit/layers/1/wave", "organ"), "clips.hit.layers[1]",
         "wave", "\"organ\"", "triangle"},
        {"a clip without layers", AssetEdit::Set(f, "/clips/shot/layers", nlohmann::json::array()),
         "clips.shot", "layers", "[]", "at least one layer"},
    };
    for (const AudioCase& c : cases) {
        SCOPED_TRACE(c.what);
        AssetCopy copy;
        copy.Apply(c.edit);
        try {
            content::LoadGameAssets(copy.Root());
            // Without this, a load that accepts the broken data would pass the case.
            ADD_FAILURE() << "loaded without an error";
        } catch (const content::AssetError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.File(), "audio.json") << message;
            EXPECT_EQ(e.Entry(), c.entry) << message;
            EXPECT_EQ(e.Field(), c.field) << message;
            // Only a part has to match, so H9 can be given without regard to the text around it.
            EXPECT_NE(e.Value().find(c.value), std::string::npos) << e.Value();
            EXPECT_NE(message.find(c.words), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace content_test
