#pragma once
#include "content/GameAssets.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace content {

// The sound player on the guarded global object: AudioFeature with its debug
// keys and the two source pools as children ("SoundSource<i>",
// "TrackSource<i>"), so that music and volumes outlive a reload.
void BuildAudioGlobal(engine::Object& global, const GameAssets& assets);

// What the sound needs in each load of the scene: GameSoundsLogic and the
// lobby's settings button and panel (SettingsBtn beside the haptics switch).
void BuildAudioScene(engine::Scene& scene, const GameAssets& assets);

}  // namespace content
