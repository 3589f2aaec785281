#pragma once
// A headless world with the services layer (journal in memory, a fake
// shell), a pinned local clock and the surviving integration objects, built
// as the game builds them. A second ServicesWorld on the same store is the
// next start of the app.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/LocalClock.h"
#include "engine/services/MemoryShell.h"
#include "engine/services/ServicesSetup.h"
#include "game/integration/APIData.h"
#include "game/integration/FirebaseManager.h"
#include "game/integration/GoogleAdMobController.h"
#include "game/integration/Integration.h"
#include "game/integration/LevelStats.h"
#include "support/TestWorld.h"

namespace integration_test {

struct ServicesWorld {
    explicit ServicesWorld(engine::KeyValueStore& store, int seconds = 0, game::APIData settings = {},
                           engine::AdNetworkConfig ads = {})
        : world(store), shell(std::make_shared<engine::MemoryShell>()) {
        engine::Scene& s = world.scene;
        s.AddSystem<engine::LocalClock>(seconds);
        layer = &engine::AddServices(s, "", ads, shell);
        s.BeginBuild();
        apiData = game::APIData::Shared(s, settings);
        s.CreateObject("Integration").AddComponent<game::Integration>().apiData = apiData;
        auto& stats = s.CreateObject("LevelStats").AddComponent<game::LevelStats>();
        stats.difficulty = "Normal";
        s.CreateObject("FirebaseManager").AddComponent<game::FirebaseManager>();
        auto& ads_ = s.CreateObject("Ads").AddComponent<game::GoogleAdMobController>();
        ads_.apiData = apiData;
        ads_.settings.requestKeyword = "dev";
        s.EndBuild();
        integration = game::Integration::instance(s);
        levelStats = game::LevelStats::instance(s);
        controller = game::GoogleAdMobController::AdmobManager(s);
    }

    // The journal's lines as "service kind name" (name: the event's name or
    // the ad network's result), in order.
    std::vector<std::string> Lines(const std::string& service = {}) const {
        std::vector<std::string> out;
        for (const auto& j : layer->Journal().Lines()) {
            if (!service.empty() && j["service"] != service) continue;
            std::string line = j["service"].get<std::string>() + " " + j["kind"].get<std::string>();
            if (j.contains("name")) line += " " + j["name"].get<std::string>();
            if (j.contains("result")) line += " " + j["result"].get<std::string>();
            out.push_back(line);
        }
        return out;
    }
    // Remote settings applied: what the download does after copying.
    void SettingsArrived() {
        integration->Initialized();
        integration->StartSDK();
    }
    void Step(int frames = 1) { world.Step(frames); }

    testing_support::TestWorld world;
    std::shared_ptr<engine::MemoryShell> shell;
    engine::Services* layer = nullptr;
    std::shared_ptr<game::APIData> apiData;
    game::Integration* integration = nullptr;
    game::LevelStats* levelStats = nullptr;
    game::GoogleAdMobController* controller = nullptr;
};

}  // namespace integration_test
