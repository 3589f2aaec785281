#pragma once
// Carries out what the level state announces: instantiates the level that
// LevelsFeature asks for and wires it to the squad, the enemies and the
// board; ends a level as won (progress saved as one atomic group, next
// template loaded in place) or lost (reload marker, scene reloaded); makes
// the enemies dance when the whole squad has died.
//
// A won level, frame by frame (F is the frame of WinLevel):
//   F    OnStateChanged(LevelComplete); progress saved; OnSaved; OnLevelComplete
//   F+1  the level object is destroyed (removed at the end of F+1)
//   F+2  OnLoadLevel(next, k); "Load level k"; OnStateChanged(Lobby)
//   F+3  new level instantiated; OnLevelLoadedAndInit; OnSpawnCharactersAtStart;
//        board on; level text set
//   F+3 + 7 s  wins are accepted again
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Template.h"
#include "engine/core/Weak.h"

namespace engine {
class Animator;
}

namespace game {

class LevelsFeature;
class CharactersFeature;
class EnemyFeature;
class MergeFeature;

class LevelsManagerLogic : public engine::Component {
public:
    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<CharactersFeature> _charactersFeature;
    engine::Weak<EnemyFeature> _enemyFeature;
    engine::Weak<MergeFeature> _mergeFeature;
    engine::Weak<engine::Object> currentLevelGO;
    int currentLevelIndex = 0;
    bool isLoadNewLevelBeginned = false;
    bool isLoseLEvel = false;

    void LoadNewLevel(const engine::TemplateRef& level, int index);
    void WinLevel();
    void LoseLevel();
    void FinalDance();
    void SaveData();
    static void ResetAnimatorStates(engine::Animator& animator);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Routine LoadLevelRoutine(engine::TemplateRef level, int index, float delay);
    engine::Routine LoadLevelEnableDelay(float seconds);
    engine::Routine NextLevelDelay(float delay);
    engine::Routine ReloadLevelDelay();
    engine::Routine GetEnemiesDance();

    engine::Subscription onLoadLevel_;
    engine::Subscription onAllDead_;
};

}  // namespace game
