#pragma once
// An OpenAL device with its context (engine internal: AudioSystem and
// AudioDeviceOpening share it). The context is the process's current one
// from the moment it is made; both go with the backend.
#include <AL/alc.h>
#include <AL/alext.h>

#include <memory>
#include <string>

namespace engine {

struct AudioBackend {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
    ~AudioBackend();

    void MakeCurrent() const;

    // The default playback device, or null and why not.
    static std::unique_ptr<AudioBackend> OpenDefault(std::string* why);
};

}  // namespace engine
