/*
 * Carries a level from loading to its win or loss. A request from LevelsFeature starts
 * LoadLevelRoutine, which swaps the level object, hands its references to the other features and
 * raises the loaded and spawn events. WinLevel saves progress before NextLevelDelay has
 * LevelsFeature read it back, which leads to the next load request. LoseLevel leaves a marker in
 * the store and loads the scene again. When the whole squad is dead, the enemies are switched to
 * their final dance one after another.
 */
#include "game/flow/LevelsManagerLogic.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UIText.h"
#include "game/battle/EnemyFeature.h"
#include "game/board/MergeFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/squad/CharactersFeature.h"

namespace game {

void LevelsManagerLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
    _charactersFeature = scene.FindObjectOfType<CharactersFeature>();
    _enemyFeature = scene.FindObjectOfType<EnemyFeature>();
    _mergeFeature = scene.FindObjectOfType<MergeFeature>();
}

void LevelsManagerLogic::OnEnabled() {
    if (auto* levels = _levelsFeature.Get())
        onLoadLevel_ = levels->OnLoadLevel.Subscribe(
            [this](const engine::TemplateRef& level, int index) { LoadNewLevel(level, index); });
    if (auto* characters = _charactersFeature.Get())
        onAllDead_ = characters->AllCharactersIsDead.Subscribe([this] { FinalDance(); });
}

void LevelsManagerLogic::OnDisabled() {
    onLoadLevel_.Reset();
    onAllDead_.Reset();
}

void LevelsManagerLogic::LoadNewLevel(const engine::TemplateRef& level, int index) {
    StartRoutine(LoadLevelRoutine(level, index, 0.f));
}

// The template is taken by value because the routine can outlive the call that started it, and a
// reference could dangle after the wait.
engine::Routine LevelsManagerLogic::LoadLevelRoutine(engine::TemplateRef level, int index, float delay) {
    engine::log::Warning("Load level " + std::to_string(index));
    co_await engine::WaitSeconds(delay);
    engine::Scene& scene = GetScene();
    // After a win NextLevelDelay has already destroyed the old level; this covers a load requested
    // in another way.
    if (engine::Object* old = currentLevelGO.Get()) scene.Destroy(*old);
    currentLevelIndex = index;
    if (!level) {
        engine::log::Warning("Level template " + std::to_string(index) + " is missing; nothing loaded");
        co_return;
    }
    engine::Object& root = scene.Instantiate(*level);
    // Remembered before the references are checked, so even a level that turns out unplayable is
    // destroyed by the next load.
    currentLevelGO = &root;
    LevelRefs* refs = root.GetComponent<LevelRefs>();
    if (!refs || !refs->enemies || !refs->charactersParent) {
        engine::log::Warning("Level template '" + level->name +
                             "' has no level references; it cannot be played");
        co_return;
    }
    LevelsFeature* levels = _levelsFeature.Get();
    CharactersFeature* characters = _charactersFeature.Get();
    // The level and its enemies are handed over before the event, so its handlers find the new
    // ones.
    if (levels) levels->currentLevel = refs;
    if (auto* enemies = _enemyFeature.Get()) enemies->enemies = refs->enemies;
    if (levels) levels->OnLevelLoadedAndInit.Raise();
    if (levels && characters) {
        // Handlers may reassign savedCharactersIndex; keep the list alive for the raise.
        const std::shared_ptr<std::vector<int>> squad = levels->savedCharactersIndex;
        characters->OnSpawnCharactersAtStart.Raise(*squad);
    }
    if (characters) {
        // The handlers run above may have removed the parent, so it is tested again despite the
        // earlier check.
        engine::Object* parent = refs->charactersParent.Get();
        characters->squadParentTransform = parent;
        characters->squadParentRigBody = parent ? parent->GetComponent<engine::RigidBody>() : nullptr;
        if (engine::Object* target = characters->squadTarget.Get(); target && parent)
            target->SetPosition(parent->Position());
    }
    if (auto* merge = _mergeFeature.Get()) merge->MergeFeatureEnabler(true);
    if (levels) {
        // LevelNumber counts the levels won, so after 4 wins the text reads "Level 5".
        if (engine::UIText* text = levels->levelTxt.Get())
            text->text = "Level " + std::to_string(keys::LevelNumber.Read(scene.Store()) + 1);
    }
    // The win lock is released only 7 seconds after the level has been set up; until then WinLevel
    // calls are ignored if the lock was taken by the previous win.
    StartRoutine(LoadLevelEnableDelay(7.f));
}

engine::Routine LevelsManagerLogic::LoadLevelEnableDelay(float seconds) {
    co_await engine::WaitSeconds(seconds);
    isLoadNewLevelBeginned = false;
}

void LevelsManagerLogic::WinLevel() {
    if (isLoadNewLevelBeginned) return;
    if (auto* enemies = _enemyFeature.Get()) enemies->complete = false;
    // Taken before any event is raised, so a handler that calls WinLevel again returns at once and
    // the win is not saved twice.
    isLoadNewLevelBeginned = true;
    LevelsFeature* levels = _levelsFeature.Get();
    if (levels) levels->ChangeState(EnumLevelState::LevelComplete);
    // Must come before NextLevelDelay: LoadLevel reads the level index and the squad back from the
    // store, and would otherwise replay the old ones.
    SaveData();
    StartRoutine(NextLevelDelay(0.f));
    if (levels) levels->OnLevelComplete.Raise();
}

void LevelsManagerLogic::SaveData() {
    engine::KeyValueStore& store = GetScene().Store();
    LevelsFeature* levels = _levelsFeature.Get();
    CharactersFeature* characters = _charactersFeature.Get();
    // One atomic group: a crash in the middle never leaves a count that
    // disagrees with the saved entries, nor a half-advanced level.
    engine::StoreGroup group(store);
    keys::GameSaved.Write(store, -1);
    int n = 0;
    if (characters) {
        for (auto& kept : characters->charactersForSave) characters->characters.push_back(kept);
        // A unit already removed from the scene has no tier to save; leave it
        // out rather than write an entry for a unit that no longer exists.
        std::erase_if(characters->characters, [](const engine::Weak<CharacterRefs>& u) { return !u; });
        // Counted after the merge and the removal, so the stored count matches the entries written
        // below and the loop there finds a live unit at each index.
        n = static_cast<int>(characters->characters.size());
    }
    keys::CharactersCount.Write(store, n);
    keys::LevelNumber.Write(store, keys::LevelNumber.Read(store) + 1);
    keys::LevelCount.Write(store, keys::LevelCount.Read(store) + 1);
    // With 5 templates, index 2 saves 3, while index 4 gives 5, which counts one more loop and
    // saves 0. Without a LevelsFeature the template count is 0, so the saved index is 0.
    int k = currentLevelIndex + 1;
    const int templates = levels ? static_cast<int>(levels->levelsPrefabs.size()) : 0;
    if (k >= templates) {
        keys::LevelLoopsCount.Write(store, keys::LevelLoopsCount.Read(store) + 1);
        k = 0;
    }
    keys::CompleteLevels.Write(store, k);
    engine::log::Warning("Save Index= " + std::to_string(k));
    if (characters) {
        for (int i = 0; i < n; ++i) {
            CharacterRefs* unit = characters->characters[static_cast<std::size_t>(i)].Get();
            keys::CharactersIndex.Write(store, i, static_cast<int>(unit->characterType));
        }
        // These units are now in the main list; leaving them here would append them again at the
        // next save.
        characters->charactersForSave.clear();
    }
    group.Commit();
    // Raised after the commit, so listeners run once the whole group has been handed to the store.
    if (levels) levels->OnSaved.Raise();
}

engine::Routine LevelsManagerLogic::NextLevelDelay(float delay) {
    co_await engine::WaitSeconds(delay);
    if (engine::Object* old = currentLevelGO.Get()) GetScene().Destroy(*old);
    co_await engine::WaitSeconds(0.f);
    if (auto* levels = _levelsFeature.Get()) levels->LoadLevel();
}

void LevelsManagerLogic::LoseLevel() {
    if (isLoseLEvel) return;
    keys::Ads.Write(GetScene().Store(), 1);
    // Set before the routine starts, so repeated calls cannot schedule a second reload.
    isLoseLEvel = true;
    engine::log::Warning("Lose level!");
    StartRoutine(ReloadLevelDelay());
}

engine::Routine LevelsManagerLogic::ReloadLevelDelay() {
    if (auto* levels = _levelsFeature.Get()) levels->OnLevelFailed.Raise();
    co_await engine::WaitSeconds(0.1f);
    // NewSession looks for this marker when the scene comes back. The stored level index and squad
    // are not touched by a loss, so the same level is played again.
    keys::Reload.Write(GetScene().Store(), -1);
    GetScene().LoadScene(0);
}

void LevelsManagerLogic::FinalDance() {
    StartRoutine(GetEnemiesDance());
}

void LevelsManagerLogic::ResetAnimatorStates(engine::Animator& animator) {
    animator.SetBool("IsFight", false);
    animator.SetBool("IsRunning", false);
}

engine::Routine LevelsManagerLogic::GetEnemiesDance() {
    // ChangeState raises its event even for an unchanged state, so the check keeps FinalDance from
    // being announced twice.
    if (auto* levels = _levelsFeature.Get(); levels && levels->state != EnumLevelState::FinalDance)
        levels->ChangeState(EnumLevelState::FinalDance);
    EnemyFeature* feature = _enemyFeature.Get();
    if (!feature || !feature->enemies) co_return;
    // Walk the live list by position: one enemy per frame, and an enemy
    // removed meanwhile is simply not reached.
    const EnemyListRef list = feature->enemies;
    for (std::size_t i = 0; i < list->size(); ++i) {
        EnemyRefs* enemy = (*list)[i].Get();
        if (!enemy) continue;
        // The enemy may be destroyed during the frame's wait, so the raw pointer is fetched again
        // from this weak one afterwards.
        engine::Weak<EnemyRefs> alive(enemy);
        if (engine::Animator* animator = enemy->animator.Get()) {
            ResetAnimatorStates(*animator);
            animator->SetEnabled(false);
        }
        enemy->GetObject().SetRotation(engine::math::Euler(0.f, 0.f, 0.f));
        co_await engine::WaitFrames(1);
        enemy = alive.Get();
        if (!enemy) continue;
        if (engine::Animator* animator = enemy->animator.Get()) {
            animator->SetEnabled(true);
            animator->SetBool("IsFinalDance", true);
        }
        // A kinematic body no longer answers to forces, so physics does not push the enemy about
        // while it dances.
        if (engine::RigidBody* body = enemy->rigidBody.Get()) body->SetKinematic(true);
    }
}

}  // namespace game
