#pragma once
// The default sound output, opened on a thread of its own while the program
// does other start-up work (the window's creation): finding the output
// (reading the sound system's configuration, asking a sound server) takes
// milliseconds that no frame needs to wait for.
//
// An AudioSystem given the opening (AudioConfig::opening) takes its device
// from it, waiting for it if it is not there yet, and reports a failure
// exactly as when it opens the device itself; the game sees no difference.
// An opening nobody takes closes its device when it goes.
#include <future>
#include <memory>
#include <string>

namespace engine {

struct AudioBackend;

class AudioDeviceOpening {
public:
    static std::shared_ptr<AudioDeviceOpening> Start();
    ~AudioDeviceOpening();
    AudioDeviceOpening(const AudioDeviceOpening&) = delete;
    AudioDeviceOpening& operator=(const AudioDeviceOpening&) = delete;

    // Waits for the opening. The device (its context current), or null and
    // why not; a second call returns null.
    std::unique_ptr<AudioBackend> Take(std::string* why);

private:
    struct Opened;
    AudioDeviceOpening() = default;
    std::future<std::unique_ptr<Opened>> future_;
};

}  // namespace engine
