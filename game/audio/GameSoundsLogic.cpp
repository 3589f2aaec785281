/*
 * Turns events of the board, the battle and the shop into calls on AudioFeature. OnCreated looks
 * up the sources once, and OnEnabled subscribes to those it found. Attacks and purchases take two
 * hops: their handlers raise OnShot and OnCoin on the audio feature, and the subscriptions made
 * here to those same events play the sound, so a raise from elsewhere meets the same gates. Drops
 * are only stamped with the frame number when they happen and are settled in OnLateUpdate.
 */
#include "game/audio/GameSoundsLogic.h"

#include "engine/core/Scene.h"
#include "game/audio/AudioFeature.h"
#include "game/battle/EnemyFeature.h"
#include "game/battle/FightFeature.h"
#include "game/board/MergeFeature.h"
#include "game/economy/Buttons.h"
#include "game/flow/LevelsFeature.h"
#include "game/squad/CharactersFeature.h"

namespace game {

void GameSoundsLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    _audio = scene.FindObjectOfType<AudioFeature>();
    levels_ = scene.FindObjectOfType<LevelsFeature>();
    merge_ = scene.FindObjectOfType<MergeFeature>();
    characters_ = scene.FindObjectOfType<CharactersFeature>();
    enemies_ = scene.FindObjectOfType<EnemyFeature>();
    fight_ = scene.FindObjectOfType<FightFeature>();
    shop_ = scene.FindObjectOfType<Buttons>();
}

// Each source is optional: a feature that was not found just leaves its moments silent. Every
// subscription must land in subscriptions_, because OnDisabled ends them by clearing that vector.
void GameSoundsLogic::OnEnabled() {
    if (auto* levels = levels_.Get())
        subscriptions_.push_back(
            levels->OnStateChanged.Subscribe([this](EnumLevelState s) { StateChanged(s); }));
    SubscribeBoard();
    SubscribeBattle();
    SubscribeShotsAndCoins();
    if (auto* audio = _audio.Get()) {
        subscriptions_.push_back(audio->OnShot.Subscribe([this](EnumWeaponType weapon) { Shot(weapon); }));
        subscriptions_.push_back(
            audio->OnCoin.Subscribe([this] { PlayGated(EnumSound::AppleCollected, coinGate); }));
    }
}

void GameSoundsLogic::SubscribeBoard() {
    const auto frame = [this] { return GetScene().GetTime().frameCount; };
    if (auto* merge = merge_.Get()) {
        subscriptions_.push_back(merge->OnChangeDraggedGO.Subscribe([this](engine::Object* unit) {
            if (unit) Play(EnumSound::Unstuck);
        }));
        subscriptions_.push_back(
            merge->OnButtonUp.Subscribe([this, frame](const engine::Vec3&, engine::Object* unit) {
                // A release with nothing in hand keeps the old stamp, so it makes no Stuck.
                dropFrame_ = unit ? frame() : dropFrame_;
            }));
    }
    if (auto* characters = characters_.Get())
        subscriptions_.push_back(
            characters->OnCharactersMerged.Subscribe([this, frame](CharacterRefs*, CharacterRefs*, int) {
                // The stamp lets OnLateUpdate drop the Stuck of this release. It works whichever
                // of the two events comes first, as both frames are compared only later.
                mergeFrame_ = frame();
                Play(EnumSound::Merge);
            }));
}

void GameSoundsLogic::SubscribeBattle() {
    if (auto* characters = characters_.Get()) {
        // Units and enemies share hitGate, so a hit on one side can silence a hit on the other
        // within the interval.
        subscriptions_.push_back(characters->OnHit.Subscribe(
            [this](CharacterRefs*, float) { PlayGated(EnumSound::Hit, hitGate); }));
        subscriptions_.push_back(
            characters->AllCharactersIsDead.Subscribe([this] { Play(EnumSound::LevelFailed); }));
    }
    if (auto* enemies = enemies_.Get()) {
        subscriptions_.push_back(
            enemies->OnHit.Subscribe([this](EnemyRefs*, float) { PlayGated(EnumSound::Hit, hitGate); }));
        subscriptions_.push_back(
            enemies->OnArrest.Subscribe([this](EnemyRefs*) { Play(EnumSound::TargetBreak); }));
        subscriptions_.push_back(
            enemies->AllEnemiesIsDead.Subscribe([this] { Play(EnumSound::LevelComplete); }));
    }
}

// Every resolved attack is a shot or a blow of the attacker's weapon; every
// purchase pays coins. Both go through the feature's entry points, which
// rate-limit them.
void GameSoundsLogic::SubscribeShotsAndCoins() {
    if (auto* fight = fight_.Get())
        subscriptions_.push_back(
            fight->OnAttackResolved.Subscribe([this](engine::Object* attacker, engine::Object*, bool) {
                AudioFeature* audio = _audio.Get();
                if (!audio || !attacker) return;
                // The attacker is a plain object, so its side is found by component: first a unit,
                // then an enemy. One without a weapon raises nothing.
                if (const auto* unit = attacker->GetComponent<CharacterRefs>(); unit && unit->weapon)
                    audio->OnShot.Raise(unit->weapon->weaponType);
                else if (const auto* enemy = attacker->GetComponent<EnemyRefs>(); enemy && enemy->weapon)
                    audio->OnShot.Raise(enemy->weapon->weaponType);
            }));
    if (auto* shop = shop_.Get())
        for (engine::Event<>* purchase : {&shop->OnBuyPlusOne, &shop->OnIncomeLevelUp, &shop->OnPowerUp})
            subscriptions_.push_back(purchase->Subscribe([this] {
                if (auto* audio = _audio.Get()) audio->OnCoin.Raise();
            }));
}

void GameSoundsLogic::OnDisabled() {
    subscriptions_.clear();
}

void GameSoundsLogic::OnLateUpdate() {
    const std::uint64_t frame = GetScene().GetTime().frameCount;
    // Both stamps start at 0, so a frame numbered 0 plays nothing by mistake.
    if (dropFrame_ == frame && mergeFrame_ != frame) Play(EnumSound::Stuck);
}

void GameSoundsLogic::StateChanged(EnumLevelState state) {
    AudioFeature* audio = _audio.Get();
    if (!audio) return;
    if (state == EnumLevelState::Lobby && !audio->IsTrackPlaying(EnumTrack::LobbyMusic))
        audio->ChangeTrack(EnumTrack::LobbyMusic, 0.f);
    if (state == EnumLevelState::Running) audio->PlaySound(EnumSound::Launch, 0.f);
}

bool GameSoundsLogic::PlayGated(EnumSound sound, Gate& gate) {
    AudioFeature* audio = _audio.Get();
    if (!audio) return false;
    const double now = GetScene().GetTime().time;
    // The 1e-6 forgives rounding when the interval is met exactly. With shotGate (0.08 s, reserve
    // 3) and a last shot at 1.00, a shot at 1.05 is dropped and one at 1.08 plays, provided at
    // least 4 sources are free.
    if (now - gate.last < gate.minInterval - 1e-6 || audio->FreeSoundSources() <= gate.reserve) return false;
    // Only a sound that passes moves the mark; a steady stream of dropped ones cannot keep the
    // gate shut.
    gate.last = now;
    audio->PlaySound(sound, 0.f);
    return true;
}

void GameSoundsLogic::Shot(EnumWeaponType weapon) {
    // All weapons share shotGate, so a melee blow right after a pistol shot is dropped too.
    switch (weapon) {
        case EnumWeaponType::Melee:
            PlayGated(EnumSound::MeleeHit, shotGate);
            return;
        case EnumWeaponType::Shotgun:
            PlayGated(EnumSound::ShotShotgun, shotGate);
            return;
        default:
            PlayGated(EnumSound::Shot, shotGate);
    }
}

void GameSoundsLogic::Play(EnumSound sound) {
    if (auto* audio = _audio.Get()) audio->PlaySound(sound, 0.f);
}

}  // namespace game
