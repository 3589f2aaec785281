#pragma once
// A test world with a tween engine and one target object.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenEngine.h"
#include "support/TestWorld.h"

namespace tween_test {

// Stands in for an audio source whose volume a fade drives.
struct VolumeSource : engine::Component {
    float volume = 1.f;
};

class TweenWorld : public ::testing::Test {
protected:
    TweenWorld() : tweens(w.scene.AddSystem<engine::TweenEngine>()), target(w.scene.CreateObject("Target")) {
        tweens.Init(true, true, engine::TweenLogLevel::ErrorsOnly);
    }

    // Steps until the tween is over (or 10 s of frames), returns frames used.
    int RunOut(const engine::Tween& t) {
        int frames = 0;
        while (t.IsActive() && frames < 600) {
            w.Step();
            ++frames;
        }
        return frames;
    }

    testing_support::TestWorld w;
    engine::TweenEngine& tweens;
    engine::Object& target;
};

}  // namespace tween_test
