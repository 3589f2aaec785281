#pragma once
// Plays the game's sounds on the game's moments, through AudioFeature:
//   Lobby (every time; started only when it is not already playing, so the
//     music loop of the first Lobby runs on through levels and reloads)
//                               LobbyMusic
//   Running                     Launch
//   a unit lifted off a cell    Unstuck
//   a unit set down (no merge)  Stuck
//   two units merged            Merge
//   AudioFeature.OnShot         Shot, ShotShotgun or MeleeHit by weapon (raised
//                               here for every attack the fight resolves)
//   a unit or an enemy hit      Hit
//   AudioFeature.OnCoin         AppleCollected (raised here for every purchase)
//   an enemy arrested           TargetBreak
//   the last enemy beaten       LevelComplete
//   the last unit fallen        LevelFailed
//
// Rate limits, so that a battle neither drains the sound pool nor floods
// the log with "No more free audio sources for sounds!": a shot, a hit or a
// coin plays only when its last one is at least its interval of game time
// ago and more sources than its reserve are free; one that does not pass is
// dropped silently. The reserve keeps voices for the rare sounds (merge,
// arrest, jingles), which always ask the pool.
//
// A drop and a merge come from the same release: the drop's Stuck is
// decided in the late update, and skipped when that frame merged.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/audio/EnumSound.h"
#include "game/flow/EnumLevelState.h"
#include "game/squad/EnumWeaponType.h"

namespace game {

class AudioFeature;
class LevelsFeature;
class MergeFeature;
class CharactersFeature;
class EnemyFeature;
class FightFeature;
class Buttons;

class GameSoundsLogic : public engine::Component {
public:
    engine::Weak<AudioFeature> _audio;

    // A sound that may come in bursts.
    struct Gate {
        float minInterval = 0.f;  // seconds of game time between two
        int reserve = 0;          // sources left free for other sounds
        double last = -1e9;
    };
    Gate shotGate{0.08f, 3};
    Gate hitGate{0.06f, 2};
    Gate coinGate{0.05f, 1};

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateUpdate() override;

    void StateChanged(EnumLevelState state);
    // Plays sound through gate; false when the gate held it back.
    bool PlayGated(EnumSound sound, Gate& gate);

private:
    void Play(EnumSound sound);
    void Shot(EnumWeaponType weapon);
    void SubscribeBoard();
    void SubscribeBattle();
    void SubscribeShotsAndCoins();

    engine::Weak<LevelsFeature> levels_;
    engine::Weak<MergeFeature> merge_;
    engine::Weak<CharactersFeature> characters_;
    engine::Weak<EnemyFeature> enemies_;
    engine::Weak<FightFeature> fight_;
    engine::Weak<Buttons> shop_;
    std::vector<engine::Subscription> subscriptions_;
    std::uint64_t dropFrame_ = 0;
    std::uint64_t mergeFrame_ = 0;
};

}  // namespace game
