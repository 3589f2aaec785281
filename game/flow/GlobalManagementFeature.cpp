/*
 * Looks up the save and audio components on creation, then on the first frame sets up tweening,
 * loads the record and starts audio, in that order.
 */
#include "game/flow/GlobalManagementFeature.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "game/audio/AudioFeature.h"
#include "game/flow/SaveAndLoadDataFeature.h"

namespace game {

void GlobalManagementFeature::OnCreated() {
    _saveAndLoadDataFeature = GetScene().FindObjectOfType<SaveAndLoadDataFeature>();
    _audioFeature = GetScene().FindObjectOfType<AudioFeature>();
}

void GlobalManagementFeature::OnFirstFrame() {
    // Tweening is optional: without it the record and audio still start.
    if (auto* tweens = GetScene().GetSystem<engine::TweenEngine>()) {
        tweens->Init(/*recycleTweens=*/true, /*safeMode=*/true, engine::TweenLogLevel::ErrorsOnly);
        tweens->SetCapacity(1000, 1000);
    }
    if (auto* data = _saveAndLoadDataFeature.Get()) data->TryLoadData();
    if (auto* audio = _audioFeature.Get()) audio->Init();
}

}  // namespace game
