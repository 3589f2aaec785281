/*
 * Opens the default OpenAL output with a current context, and releases both in reverse order.
 */
#include "engine/audio/AudioBackend.h"

namespace engine {

AudioBackend::~AudioBackend() {
    if (context) {
        // OpenAL requires a context to be no longer current before it is destroyed, and a device
        // to have no contexts left when it closes.
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
}

void AudioBackend::MakeCurrent() const {
    if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
}

std::unique_ptr<AudioBackend> AudioBackend::OpenDefault(std::string* why) {
    auto backend = std::make_unique<AudioBackend>();
    backend->device = alcOpenDevice(nullptr);
    if (!backend->device) {
        *why = "the default output cannot be opened";
        return nullptr;
    }
    backend->context = alcCreateContext(backend->device, nullptr);
    if (!backend->context || !alcMakeContextCurrent(backend->context)) {
        *why = "no context on the default output";
        // Leaving here destroys backend, whose destructor closes the device already opened.
        return nullptr;
    }
    return backend;
}

}  // namespace engine
