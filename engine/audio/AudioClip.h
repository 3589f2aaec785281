#pragma once
// A sound held in memory: mono 16-bit PCM at its own sample rate. Clips are
// made once (the game renders its own at start-up) and shared read-only by
// every source that plays them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;

    // Seconds at pitch 1.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.f;
    }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
