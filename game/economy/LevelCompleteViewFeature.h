#pragma once
// A level-complete view with a continue control that hides the view
// (animated), raises ViewHidden and reloads the scene.
//
// At LevelComplete it waits 3 s and then does nothing further; no code shows
// the view, so in this game it stays hidden and its control unreachable (a
// reload after each win would also reset "levelCount"). The win panel is
// what ends a won level.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"
#include "game/flow/EnumLevelState.h"

namespace game {

class LevelCompleteViewRefs;
class LevelsFeature;

class LevelCompleteViewFeature : public engine::Component {
public:
    static constexpr float kShowDelay = 3.f;

    engine::Event<> ViewHidden;
    engine::Weak<LevelCompleteViewRefs> refs;
    engine::Weak<LevelsFeature> _levels;

    void TryShow(EnumLevelState state);
    void Hide();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Routine ShowAfterDelay();

    engine::Subscription onStateChanged_;
    engine::Subscription onContinue_;
};

}  // namespace game
