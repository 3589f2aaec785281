// The lobby's settings panel in the shipped scene, and the volumes across a
// lost level's reload.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/audio/AudioFeature.h"
#include "game/audio/AudioSwitchViewRefs.h"
#include "game/audio/SettingsPanelLogic.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/LevelsManagerLogic.h"
#include "game/flow/ProgressKeys.h"
#include "game/flow/StoredData.h"
#include "support/GameFixture.h"

namespace audio_test {
namespace {

using testing_support::GameFixture;
using Clicks = std::vector<std::string>;

// Puts n copies of name first and then the clicks in then, so nested calls chain runs in reading
// order. Times(10, "MusicDown", Times(10, "SoundDown", {"SoundUp"})) gives ten music clicks, ten
// sound clicks and one step back up, 21 in all.
Clicks Times(int n, const std::string& name, Clicks then = {}) {
    Clicks out(static_cast<std::size_t>(n), name);
    out.insert(out.end(), then.begin(), then.end());
    return out;
}

// A started session with two frames already run, and short helpers for the checks. Each instance
// owns its fixture, so volumes and store do not carry over from one case to the next.
struct Started {
    Started() {
        f.session->Start();
        f.session->Step(2);
    }
    // Steps one frame whether or not the click was taken, so the next check sees its effect. The
    // result tells only if the click was taken.
    bool Click(const std::string& name) {
        const bool taken = engine::UISystem::ClickByName(f.Scene(), name);
        f.session->Step();
        return taken;
    }
    // A name that is not found reads as "(hidden)", which makes a failed comparison readable. An
    // object that is found must carry a UIText, because the component is used without a check.
    std::string Text(const std::string& name) {
        auto* o = f.Scene().FindObject(name);
        return o ? o->GetComponent<engine::UIText>()->text : "(hidden)";
    }
    bool Shown(const std::string& name) { return f.Scene().FindObject(name) != nullptr; }
    game::AudioFeature& Audio() { return *f.Find<game::AudioFeature>(); }
    std::string Sprite() { return f.Find<game::AudioSwitchViewRefs>()->btnImage->sprite; }
    // Reads and parses the store anew on each call, so the same call can be compared before and
    // after the close.
    std::optional<game::StoredData> Record() {
        return game::StoredData::FromJson(game::keys::StoredData.Read(f.store));
    }
    GameFixture f;
};

// The volumes start at 100 and a click moves them by 10: five music clicks give 100 - 50 = 50, two
// sound clicks give 80. Each case checks the feature, the audio source, the two labels, the
// switch's sprite and at last the record.
TEST(SettingsPanel, ButtonsStepTheVolumesAndTheCloseWritesTheRecord) {
    const struct {
        const char* what;
        Clicks clicks;
        float music, sounds;
        const char* sprite;
    } cases[] = {
        {"music down five times, sound down twice", Times(5, "MusicDown", {"SoundDown", "SoundDown"}), 50.f,
         80.f, "speaker"},
        {"up stops at 100", {"MusicUp", "SoundUp"}, 100.f, 100.f, "speaker"},
        {"both down to 0 (and past it): the switch shows off", Times(11, "MusicDown", Times(12, "SoundDown")),
         0.f, 0.f, "speaker_off"},
        {"one of them back up: on again", Times(10, "MusicDown", Times(10, "SoundDown", {"SoundUp"})), 0.f,
         10.f, "speaker"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game per case; clicks from an earlier case would otherwise shift the start away
        // from 100.
        Started s;
        EXPECT_FALSE(s.Shown("SettingsPanel"));
        ASSERT_TRUE(s.Click("SettingsBtn"));
        EXPECT_TRUE(s.Shown("MusicDown"));
        // A click past the limit must still be taken: the 11th "MusicDown" lands at 0 and only
        // leaves the volume where it is.
        for (const auto& name : c.clicks) ASSERT_TRUE(s.Click(name)) << name;
        EXPECT_FLOAT_EQ(s.Audio().trackVolumeInPercent, c.music) << "applied at once";
        EXPECT_FLOAT_EQ(s.Audio().soundsVolumeInPercent, c.sounds);
        // The source takes a fraction where the feature holds a percentage, so 50 becomes 0.5.
        EXPECT_FLOAT_EQ(s.Audio().tracksAudioSources[0]->Volume(), c.music / 100.f);
        EXPECT_EQ(s.Text("MusicValue"), std::to_string(static_cast<int>(c.music)) + "%");
        EXPECT_EQ(s.Text("SoundValue"), std::to_string(static_cast<int>(c.sounds)) + "%");
        EXPECT_EQ(s.Sprite(), c.sprite);
        EXPECT_FALSE(s.Record()) << "nothing written before the close";
        ASSERT_TRUE(s.Click("SettingsClose"));
        const auto record = s.Record();
        ASSERT_TRUE(record) << "written at the close, with no quit: a killed process keeps it";
        EXPECT_FLOAT_EQ(record->trackVolumeInPercent, c.music);
        EXPECT_FLOAT_EQ(record->soundsVolumeInPercent, c.sounds);
        // The panel is checked only after 15 more frames; it need not be gone on the very frame of
        // the close click.
        s.f.session->Step(15);
        EXPECT_FALSE(s.Shown("SettingsPanel"));
    }
}

// The panel is opened before the first state change, so the first step tests the closing and the
// later ones that it stays closed. Coming back to the lobby at the end brings back the button but
// not the panel.
TEST(SettingsPanel, OnlyInTheLobby) {
    Started s;
    ASSERT_TRUE(s.Click("SettingsBtn"));
    auto* levels = s.f.Find<game::LevelsFeature>();
    const struct {
        game::EnumLevelState state;
        bool button;
    } steps[] = {{game::EnumLevelState::Running, false},
                 {game::EnumLevelState::Fight, false},
                 {game::EnumLevelState::LevelComplete, false},
                 {game::EnumLevelState::Lobby, true}};
    for (const auto& step : steps) {
        levels->ChangeState(step.state);
        s.f.session->Step();
        EXPECT_EQ(s.Shown("SettingsBtn"), step.button) << game::ToString(step.state);
        EXPECT_FALSE(s.Shown("SettingsPanel")) << "leaving the lobby closes the panel";
    }
}

// From 55 a step goes to the neighbouring ten, 50 or 60, not to 45 or 65. A value above the range
// comes down to the limit first: 150 gives 100, not 140. 49.9999 counts as already on 50, so a
// step up gives 60 and a small rounding error does not swallow a click.
TEST(SettingsPanel, AVolumeOffTheStepsMovesToTheNextStep) {
    const struct {
        float from;
        int direction;
        float to;
    } cases[] = {{55.f, -1, 50.f},  {55.f, 1, 60.f},    {50.f, -1, 40.f},   {0.f, -1, 0.f},
                 {100.f, 1, 100.f}, {150.f, -1, 100.f}, {49.9999f, 1, 60.f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(game::SettingsPanelLogic::Stepped(c.from, c.direction), c.to)
            << c.from << " " << c.direction;
}

TEST(SettingsPanel, VolumesAndMusicGoOnAcrossALostLevelsReload) {
    Started s;
    // Kept for its address: the check after the reload compares it with the feature found then, to
    // prove it is the same object and not an equal one.
    game::AudioFeature* before = &s.Audio();
    s.Click("SettingsBtn");
    // Six steps down leave the music at 40 and three leave the sounds at 70, both different from
    // the starting 100 and from each other, so a reset or a swap would show.
    for (const auto& name : Times(6, "MusicDown", Times(3, "SoundDown"))) s.Click(name);
    engine::AudioSource* music = before->tracksAudioSources[0].Get();
    // Taken before the loss; an unchanged serial afterwards shows that the track was not started
    // again, which IsPlaying alone could not tell.
    const auto serial = music->PlaySerial();
    const int loads = s.f.Scene().SceneLoadCount();
    s.f.Find<game::LevelsManagerLogic>()->LoseLevel();
    // The reload needs some frames to come about. The load count is asserted next, so the checks
    // below cannot pass merely because no reload took place.
    s.f.session->Step(12);
    ASSERT_EQ(s.f.Scene().SceneLoadCount(), loads + 1);
    EXPECT_EQ(&s.Audio(), before) << "the feature lives on the guarded object";
    EXPECT_FLOAT_EQ(s.Audio().trackVolumeInPercent, 40.f) << "not set back to 100 by a second start-up";
    EXPECT_FLOAT_EQ(s.Audio().soundsVolumeInPercent, 70.f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(s.Audio().soundsAudioSources[0]->Volume(), 0.7f);
    EXPECT_EQ(music->PlaySerial(), serial) << "the music plays on";
    EXPECT_TRUE(music->IsPlaying());
    // The reloaded scene must not leave a second feature beside the kept one, or the lookups could
    // reach the wrong volumes.
    EXPECT_EQ(s.f.Scene().FindObjectsOfType<game::AudioFeature>().size(), 1u);
    ASSERT_TRUE(s.Click("SettingsBtn"));
    EXPECT_EQ(s.Text("MusicValue"), "40%") << "the rebuilt panel shows the kept volumes";
    // The panel was not closed by its button in this test, so the record read here comes from the
    // quit.
    s.f.session->Quit();
    EXPECT_FLOAT_EQ(s.Record()->trackVolumeInPercent, 40.f);
}

}  // namespace
}  // namespace audio_test
