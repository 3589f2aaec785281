#pragma once
// A headless world for tests: a scene with an in-memory store, stepped at a
// fixed 1/60 s unless told otherwise.
#include <functional>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/store/MemoryStore.h"

namespace testing_support {

class TestWorld {
public:
    static constexpr float kStep = 1.f / 60.f;

    TestWorld() { scene.SetStore(store); }
    explicit TestWorld(engine::KeyValueStore& external) { scene.SetStore(external); }

    // Steps n frames.
    void Step(int n = 1, float dt = kStep) {
        for (int i = 0; i < n; ++i) scene.Step(dt);
    }
    // Steps until pred() is true or maxFrames have passed; returns pred().
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !pred(); ++i) scene.Step(kStep);
        return pred();
    }

    engine::MemoryStore store;
    engine::Scene scene;
};

}  // namespace testing_support
