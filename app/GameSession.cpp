#include "app/GameSession.h"

#include "content/GameSceneBuilder.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenEngine.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/LevelsManagerLogic.h"
#include "game/flow/ProgressKeys.h"
#include "game/squad/CharactersFeature.h"

namespace app {

GameSession::GameSession(content::GameAssetsRef assets, engine::KeyValueStore& store, SessionConfig config)
    : assets_(std::move(assets)), store_(store), config_(config) {
    scene_.SetStore(store_);
    scene_.SetPlatform(config_.platform);
    scene_.GetRandom().Seed(config_.seed);
    scene_.AddSystem<engine::TweenEngine>();
    const content::GameAssetsRef captured = assets_;
    scene_.SetBuildList({[captured](engine::Scene& s) { content::BuildGameScene(s, *captured); }});
}

GameSession::~GameSession() { scene_.Clear(); }

void GameSession::Start() { scene_.LoadInitialScene(0); }

void GameSession::Step() {
    scene_.Step(config_.fixedStep);
    const double now = scene_.GetTime().time + 1e-6;
    if (config_.winAfter && !winDone_ && now >= *config_.winAfter) {
        winDone_ = true;
        if (auto* manager = scene_.FindObjectOfType<game::LevelsManagerLogic>()) manager->WinLevel();
    }
    if (config_.loseAfter && !loseDone_ && now >= *config_.loseAfter) {
        loseDone_ = true;
        if (auto* manager = scene_.FindObjectOfType<game::LevelsManagerLogic>()) manager->LoseLevel();
    }
}

void GameSession::Quit() {
    if (quit_) return;
    quit_ = true;
    scene_.NotifyApplicationQuit();
}

nlohmann::ordered_json GameSession::DumpState() {
    nlohmann::ordered_json j;
    j["frame"] = scene_.GetTime().frameCount;
    j["time"] = scene_.GetTime().time;
    if (auto* levels = scene_.FindObjectOfType<game::LevelsFeature>()) {
        j["levelState"] = std::string(game::ToString(levels->state));
        j["levelStateValue"] = static_cast<int>(levels->state);
        j["templateIndex"] = levels->completeLevelsCount;
        j["templateCount"] = levels->levelsPrefabs.size();
        j["savedSquad"] = *levels->savedCharactersIndex;
    }
    if (auto* characters = scene_.FindObjectOfType<game::CharactersFeature>())
        j["weaponForce"] = characters->charactersWeaponForce;
    nlohmann::ordered_json stored = nlohmann::ordered_json::object();
    for (const auto& e : store_.List()) {
        if (const auto* i = std::get_if<std::int32_t>(&e.value))
            stored[e.key] = *i;
        else
            stored[e.key] = std::get<std::string>(e.value);
    }
    j["store"] = stored;
    return j;
}

}  // namespace app
