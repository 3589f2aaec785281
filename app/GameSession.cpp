#include "app/GameSession.h"

#include "app/LevelEndSwitch.h"
#include "app/StateDump.h"
#include "content/GameSceneBuilder.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/LocalClock.h"
#include "engine/services/ServicesSetup.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIPointer.h"
#include "game/flow/LevelsManagerLogic.h"

namespace app {

GameSession::GameSession(content::GameAssetsRef assets, engine::KeyValueStore& store, SessionConfig config)
    : assets_(std::move(assets)), store_(store), config_(config) {
    scene_.SetStore(store_);
    scene_.SetPlatform(config_.platform);
    scene_.GetRandom().Seed(config_.seed);
    // Input first: its state is fixed before anything of the frame reads it.
    scene_.AddSystem<engine::Input>();
    // Widgets take their taps right after the input is sampled.
    scene_.AddSystem<engine::UIPointer>();
    scene_.AddSystem<engine::TweenEngine>();
    scene_.AddSystem<engine::PhysicsWorld>();
    scene_.AddSystem<engine::Haptics>(config_.rumble);
    scene_.AddSystem<engine::HttpClient>();
    scene_.AddSystem<engine::LocalClock>(config_.clockSeconds);
    engine::AudioConfig audio = config_.audio;
    audio.seed = config_.seed;
    // The game's clips render only for a device that may play them: a silent
    // run keeps their names and lengths and makes no sample.
    if (scene_.AddSystem<engine::AudioSystem>(audio).HasDevice())
        for (const auto& [name, clip] : assets_->audio.clips) clip->Prepare();
    engine::AddServices(scene_, config_.eventsPath, config_.adNetwork, config_.shell);
    const content::GameAssetsRef captured = assets_;
    content::SceneOptions options;
    options.debugTools = config_.debugTools;
    options.settingsUrl = config_.settingsUrl;
    options.settingsTestMode = config_.settingsTestMode;
    options.adsEnabled = config_.adsEnabled;
    options.comfort = config_.comfort;
    options.comfortFile = config_.comfortFile;
    scene_.SetBuildList(
        {[captured, options](engine::Scene& s) { content::BuildGameScene(s, *captured, options); }});
}

GameSession::~GameSession() {
    scene_.Clear();
}

// Each frame, and the start and the quit, is one batch of the store: the
// saves made in it commit together, in the order they were made.
void GameSession::Start() {
    engine::StoreBatch batch(store_);
    scene_.LoadInitialScene(0);
    batch.End();
}

void GameSession::Step() {
    Step(config_.fixedStep);
}

void GameSession::Step(float dt) {
    engine::StoreBatch frame(store_);
    scene_.Step(dt);
    const double now = scene_.GetTime().time + 1e-6;
    if (config_.winAfter && !winDone_ && now >= *config_.winAfter) {
        winDone_ = true;
        if (auto* manager = scene_.FindObjectOfType<game::LevelsManagerLogic>()) manager->WinLevel();
    }
    if (config_.loseAfter && !loseDone_ && now >= *config_.loseAfter) {
        loseDone_ = true;
        if (auto* manager = scene_.FindObjectOfType<game::LevelsManagerLogic>()) manager->LoseLevel();
    }
    if (config_.endAfter && !endDone_ && now >= *config_.endAfter) {
        endDone_ = true;
        RaiseLevelEnd(scene_, config_.endWin);
    }
    frame.End();
}

void GameSession::Quit() {
    if (quit_) return;
    quit_ = true;
    engine::StoreBatch batch(store_);
    scene_.NotifyApplicationQuit();
    batch.End();
}

nlohmann::ordered_json GameSession::DumpState() {
    return DumpStateOf(scene_, store_);
}

}  // namespace app
