/*
 * Turns debug key presses into calls on the AudioFeature of the same object, and does nothing
 * while that or the input system is missing.
 */
#include "game/audio/AudioDebugLogic.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/audio/AudioFeature.h"

namespace game {

void AudioDebugLogic::OnCreated() {
    _feature = GetObject().GetComponent<AudioFeature>();
}

void AudioDebugLogic::OnUpdate() {
    auto* input = GetScene().GetSystem<engine::Input>();
    AudioFeature* feature = _feature.Get();
    if (!input || !feature) return;
    if (input->GetKeyDown("s")) feature->PlaySound(EnumSound::SoundTest, 0.f);
    if (input->GetKeyDown("t")) feature->ChangeTrack(EnumTrack::TrackTest, 0.f);
    // Independent checks: if 0, 5 and 9 go down in one frame, the last call wins and the volume
    // ends at 90.
    if (input->GetKeyDown("0")) feature->ChangeTrackVolume(0.f);
    if (input->GetKeyDown("5")) feature->ChangeTrackVolume(50.f);
    if (input->GetKeyDown("9")) feature->ChangeTrackVolume(90.f);
}

}  // namespace game
