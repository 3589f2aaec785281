#pragma once
// The game scene from the shipped assets, on an in-memory store, stepped
// headless. Tests set store keys before Start() to play a given progress.
#include <memory>

#include "app/GameSession.h"
#include "content/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"

namespace testing_support {

inline const content::GameAssetsRef& ShippedAssets() {
    static const content::GameAssetsRef assets = content::LoadGameAssets(MP_TEST_ASSETS_DIR);
    return assets;
}

class GameFixture {
public:
    explicit GameFixture(content::GameAssetsRef assets = ShippedAssets(), app::SessionConfig config = {})
        : session(std::make_unique<app::GameSession>(std::move(assets), store, config)) {}

    engine::Scene& Scene() { return session->GetScene(); }
    template <class T>
    T* Find() {
        return Scene().FindObjectOfType<T>();
    }

    engine::LogCapture log;
    engine::MemoryStore store;
    std::unique_ptr<app::GameSession> session;
};

}  // namespace testing_support
