/*
 * Opens the default output on a second thread and hands it over once: Start launches the task, and
 * Take blocks until the backend or the reason for its absence is there, then moves the backend to
 * the caller.
 */
#include "engine/audio/AudioDeviceOpening.h"

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioDeviceOpening::Opened {
    std::unique_ptr<AudioBackend> backend;
    std::string why;
};

std::shared_ptr<AudioDeviceOpening> AudioDeviceOpening::Start() {
    std::shared_ptr<AudioDeviceOpening> opening(new AudioDeviceOpening());
    opening->future_ = std::async(std::launch::async, [] {
        auto opened = std::make_unique<Opened>();
        opened->backend = AudioBackend::OpenDefault(&opened->why);
        return opened;
    });
    return opening;
}

AudioDeviceOpening::~AudioDeviceOpening() {
    if (future_.valid()) future_.wait();
}

std::unique_ptr<AudioBackend> AudioDeviceOpening::Take(std::string* why) {
    if (!future_.valid()) {
        *why = "the default output was already taken";
        return nullptr;
    }
    // get() leaves the future invalid, which is how a second Take is recognised.
    const std::unique_ptr<Opened> opened = future_.get();
    if (!opened->backend) *why = opened->why;
    return std::move(opened->backend);
}

}  // namespace engine
