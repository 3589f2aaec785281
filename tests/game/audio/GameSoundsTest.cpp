// The game's moments heard through the shipped scene: board moves, battle
// events, the level states, the entry points for shots and coins, and the
// shot rate limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/DragCellRun.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/AudioFeature.h"
#include "game/battle/EnemyFeature.h"
#include "game/battle/FightFeature.h"
#include "game/economy/Buttons.h"
#include "game/flow/LevelsFeature.h"
#include "game/squad/CharactersFeature.h"
#include "support/GameFixture.h"

namespace audio_test {
namespace {

using Names = std::vector<std::string>;
using testing_support::GameFixture;

// Clip names of the sound sources that are playing, in pool order.
Names PlayingSounds(game::AudioFeature& audio) {
    // Pool order equals the order of the sounds only while no source has ended and been reused, so
    // the cases below are read while all their sounds still play.
    Names out;
    for (const auto& s : audio.soundsAudioSources)
        if (s.Get()->IsPlaying()) out.push_back(s.Get()->Clip()->Name());
    return out;
}

// Carries a unit from one cell to another as a player would, one session frame per pointer step.
// The limit of 200 frames ends a drag that never completes, so the test fails on its checks
// instead of hanging; the last step lets the game process the final pointer state.
void Drag(GameFixture& f, int from, int to) {
    app::DragCellRun run(from, to, 1);
    engine::Vec2 pointer{0.f};
    for (int i = 0; i < 200 && run.Step(f.Scene(), pointer); ++i) f.session->Step();
    f.session->Step();
}

// One game moment and the clips that must be playing right after it, in pool order. An empty list
// means silence.
struct Case {
    const char* what;
    std::function<void(GameFixture&)> act;
    Names sounds;
};

TEST(GameSounds, EachMomentPlaysItsSound) {
    // The shipped squad stands Tier_1, Tier_1, Tier_2 on cells 0, 1, 2.
    const Case cases[] = {
        {"two equal units merged: the lift, then the merge, no set-down",
         [](GameFixture& f) { Drag(f, 0, 1); },
         {"pick_up", "merge"}},
        {"a unit moved to a free cell: lift and set-down",
         [](GameFixture& f) { Drag(f, 0, 5); },
         {"pick_up", "set_down"}},
        {"the run starts",
         [](GameFixture& f) { f.Find<game::LevelsFeature>()->ChangeState(game::EnumLevelState::Running); },
         {"launch"}},
        {"an enemy arrested",
         [](GameFixture& f) { f.Find<game::EnemyFeature>()->OnArrest.Raise(nullptr); },
         {"arrest"}},
        {"the last enemy beaten",
         [](GameFixture& f) { f.Find<game::EnemyFeature>()->AllEnemiesIsDead.Raise(); },
         {"win_jingle"}},
        {"the last unit fallen",
         [](GameFixture& f) { f.Find<game::CharactersFeature>()->AllCharactersIsDead.Raise(); },
         {"lose_jingle"}},
        {"hits on both sides, a frame apart",
         [](GameFixture& f) {
             f.Find<game::EnemyFeature>()->OnHit.Raise(nullptr, 10.f);
             // The gap keeps the two hits in separate frames, yet is short enough that the first
             // still plays when the pool is read.
             f.session->Step(6);
             f.Find<game::CharactersFeature>()->OnHit.Raise(nullptr, 10.f);
         },
         {"hit", "hit"}},
        {"shots by weapon",
         [](GameFixture& f) {
             auto* audio = f.Find<game::AudioFeature>();
             for (auto weapon : {game::EnumWeaponType::Pistol, game::EnumWeaponType::Shotgun,
                                 game::EnumWeaponType::Melee}) {
                 audio->OnShot.Raise(weapon);
                 // Spaces the shots out so that the rate limit does not swallow one, while all
                 // three clips are still sounding at the end.
                 f.session->Step(5);
             }
         },
         {"shot", "shot_shotgun", "melee"}},
        {"coins", [](GameFixture& f) { f.Find<game::AudioFeature>()->OnCoin.Raise(); }, {"coin"}},
        {"an attack the fight resolves sounds the attacker's weapon",
         [](GameFixture& f) {
             auto* unit = f.Find<game::CharactersFeature>()->characters.front().Get();
             // The weapon settings are held by shared pointer, so the unit gets a modified copy;
             // changing them in place would alter the weapon of anyone else holding the same
             // settings.
             auto shotgun = std::make_shared<game::WeaponSettings>(*unit->weapon);
             shotgun->weaponType = game::EnumWeaponType::Shotgun;
             unit->weapon = shotgun;
             // The event is raised directly, without a fight or a target, so the sound can only be
             // chosen from the attacker's weapon.
             f.Find<game::FightFeature>()->OnAttackResolved.Raise(&unit->GetObject(), nullptr, false);
         },
         {"shot_shotgun"}},
        {"an attack by nobody is silent",
         [](GameFixture& f) { f.Find<game::FightFeature>()->OnAttackResolved.Raise(nullptr, nullptr, true); },
         {}},
        {"a purchase pays coins",
         [](GameFixture& f) { f.Find<game::Buttons>()->OnPowerUp.Raise(); },
         {"coin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture f;
        f.session->Start();
        // Lets the start-up finish before the moment is triggered.
        f.session->Step(2);
        c.act(f);
        // No step is taken between act and this check, so for the cases that only raise an event
        // the sound must already be playing when Raise returns.
        EXPECT_EQ(PlayingSounds(*f.Find<game::AudioFeature>()), c.sounds);
        // An absent sound could also come from an unconfigured type; this tells the two apart.
        EXPECT_FALSE(f.log.Contains("No settings for sound"));
    }
}

TEST(GameSounds, ShotsInABattleNeitherDrainThePoolNorFloodTheLog) {
    GameFixture f;
    f.session->Start();
    f.session->Step(2);
    auto* audio = f.Find<game::AudioFeature>();
    int fewestFree = 100;
    // Over 600 frames this raises 9 * 600 = 5400 shots, 600 hits and 10 arrests, far more than the
    // pool could hold if each one took a source.
    for (int frame = 0; frame < 600; ++frame) {
        // A squad of nine with automatics and the enemy's hits.
        for (int shot = 0; shot < 9; ++shot) audio->OnShot.Raise(game::EnumWeaponType::Automatic);
        f.Find<game::CharactersFeature>()->OnHit.Raise(nullptr, 5.f);
        if (frame % 60 == 0) f.Find<game::EnemyFeature>()->OnArrest.Raise(nullptr);
        f.session->Step();
        // Sampled after every frame, because a pool that ran dry for a moment and recovered would
        // look fine at the end.
        fewestFree = std::min(fewestFree, audio->FreeSoundSources());
    }
    EXPECT_EQ(f.log.Count("No more free audio sources"), 0);
    EXPECT_GE(fewestFree, 1) << "the rare sounds always find a source";
}

TEST(GameSounds, TheMusicLoopStartsAtTheFirstLobbyAndIsNotRestarted) {
    GameFixture f;
    f.session->Start();
    f.session->Step(2);
    auto* audio = f.Find<game::AudioFeature>();
    engine::AudioSource* music = audio->tracksAudioSources[0].Get();
    ASSERT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Clip()->Name(), "music_loop");
    EXPECT_TRUE(music->Loop());
    // A restarted loop would still report that it is playing, with the same clip; comparing the
    // serial is what reveals a second Play.
    const auto serial = music->PlaySerial();
    auto* levels = f.Find<game::LevelsFeature>();
    for (auto state :
         {game::EnumLevelState::Running, game::EnumLevelState::Fight, game::EnumLevelState::Lobby}) {
        levels->ChangeState(state);
        f.session->Step();
    }
    EXPECT_EQ(music->PlaySerial(), serial) << "a later Lobby lets the loop play on";
    // A track change would have put the new track on this source, since the first one is busy, so
    // its silence shows that the return to Lobby began no cross-fade.
    EXPECT_FALSE(audio->tracksAudioSources[1].Get()->IsPlaying());
}

}  // namespace
}  // namespace audio_test
