#pragma once
// The game scene from the shipped assets (or a variant of its wallet),
// started on an in-memory store holding the given keys, with the shop, the
// rewards and the panels read back through the state dump.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "app/LevelEndSwitch.h"
#include "engine/core/Log.h"
#include "engine/ui/UISystem.h"
#include "game/economy/Buttons.h"
#include "game/economy/Wallet.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/LevelsManagerLogic.h"
#include "game/squad/CharactersFeature.h"
#include "support/GameFixture.h"

namespace economy_test {

using Stored = std::vector<std::pair<std::string, int>>;
using Json = nlohmann::ordered_json;

inline content::GameAssetsRef WalletVariant(const std::function<void(content::WalletConfig&)>& change) {
    auto assets = std::make_shared<content::GameAssets>(*testing_support::ShippedAssets());
    change(assets->wallet);
    return assets;
}

// A saved squad of `tiers` (tier values 0..6) as the level flow stores it.
inline Stored SavedSquad(std::initializer_list<int> tiers) {
    Stored s{{"GameSaved", -1}, {"CharactersCount", static_cast<int>(tiers.size())}};
    int i = 0;
    for (int t : tiers) s.emplace_back("CharactersIndex" + std::to_string(i++), t);
    return s;
}

class ShopWorld : public testing_support::GameFixture {
public:
    // Frames until the lobby stands: the shop's first frame, then the level
    // and its squad.
    static constexpr int kLobbyFrames = 3;

    explicit ShopWorld(const Stored& stored = {},
                       content::GameAssetsRef assets = testing_support::ShippedAssets(),
                       int frames = kLobbyFrames)
        : GameFixture(std::move(assets)) {
        for (const auto& [key, value] : stored) store.SetInt(key, value);
        session->Start();
        Step(frames);
    }

    void Step(int frames = 1) { session->Step(frames); }
    void Seconds(float s) { Step(static_cast<int>(std::lround(s * 60.f))); }
    bool Click(const std::string& name) { return engine::UISystem::ClickByName(Scene(), name); }
    void End(bool win) { app::RaiseLevelEnd(Scene(), win); }
    Json Dump() { return session->DumpState(); }
    int StoredInt(const std::string& key, int absent = -999) { return store.GetInt(key, absent); }

    game::Wallet& Wallet() { return *Find<game::Wallet>(); }
    game::Buttons& Shop() { return *Find<game::Buttons>(); }
    game::LevelsFeature& Levels() { return *Find<game::LevelsFeature>(); }
    game::CharactersFeature& Characters() { return *Find<game::CharactersFeature>(); }
};

}  // namespace economy_test
