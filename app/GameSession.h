#pragma once
// One launch of the game around a scene: the engine systems, the build list
// with the game scene, the frame loop and the quit sequence. The program and
// the end-to-end tests both drive the game through it.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "content/GameAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/services/AdNetworkConfig.h"
#include "engine/services/SystemShell.h"
#include "game/comfort/ComfortSettings.h"

namespace engine {
class KeyValueStore;
class RumbleDevice;
}  // namespace engine

namespace app {

struct SessionConfig {
    std::uint32_t seed = 1;
    // Developer switches: WinLevel / LoseLevel once per process, after this
    // many seconds of game time (they outlive scene reloads).
    std::optional<float> winAfter;
    std::optional<float> loseAfter;
    engine::RuntimePlatform platform = engine::RuntimePlatform::Headless;
    float fixedStep = 1.f / 60.f;
    // Where haptic pulses go; none: they are only logged.
    std::shared_ptr<engine::RumbleDevice> rumble;
    // Adds the board's debug drag tools to the scene.
    bool debugTools = false;

    // Remote settings: address and test mode over the assets' ones; the
    // seconds reading of the local clock pinned (0..59).
    std::optional<std::string> settingsUrl;
    bool settingsTestMode = false;
    std::optional<int> clockSeconds;
    // Developer switch: the fight's end raised once per process, after this
    // many seconds of game time (LevelEndSwitch.h).
    std::optional<float> endAfter;
    bool endWin = true;
    // Where the sound goes (its random stream takes `seed`); by default
    // nowhere, as tests want it.
    engine::AudioConfig audio;

    // The outside services' stand-ins: where their journal goes (empty: in
    // memory only), how the ad network answers, ads switched on or off over
    // the settings (--ads), and the clipboard and address opener (none: in
    // memory).
    std::string eventsPath;
    engine::AdNetworkConfig adNetwork;
    std::optional<bool> adsEnabled;
    std::shared_ptr<engine::SystemShell> shell;

    // Comfort and display settings read at start, and their file.
    game::ComfortSettings comfort;
    std::string comfortFile;
};

class GameSession {
public:
    GameSession(content::GameAssetsRef assets, engine::KeyValueStore& store, SessionConfig config);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Builds the game scene. Call once before stepping.
    void Start();
    // One frame at the fixed step, or of dt seconds.
    void Step();
    void Step(float dt);
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // The application quits: components write what they keep (the record).
    void Quit();

    engine::Scene& GetScene() { return scene_; }
    const content::GameAssets& Assets() const { return *assets_; }
    // A snapshot of what a tester needs to see.
    nlohmann::ordered_json DumpState();

private:
    content::GameAssetsRef assets_;
    engine::KeyValueStore& store_;
    SessionConfig config_;
    engine::Scene scene_;
    bool quit_ = false;
    bool winDone_ = false;
    bool loseDone_ = false;
    bool endDone_ = false;
};

}  // namespace app
