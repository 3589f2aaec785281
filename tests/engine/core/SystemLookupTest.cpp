// Finding a system by type: the scene keeps its answers, and a system added
// later is found by every type it is, as if the systems were searched anew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"

namespace {

struct Mixer : engine::EngineSystem {};
// Is also a Mixer, so a request for Mixer may be answered with it.
struct LoudMixer : Mixer {};
struct Stepper : engine::EngineSystem {};
// Not a system itself: found by a cross cast.
struct Drawer {
    virtual ~Drawer() = default;
};
// As a Drawer it is a second base subobject, whose address can differ from that of its
// EngineSystem part.
struct Painter : engine::EngineSystem, Drawer {};

enum class Kind { Mixer, LoudMixer, Stepper, Painter, Drawer };

// One step: add a system of a kind, or ask for one and expect the system
// added at that place (-1: none).
struct Step {
    bool add;
    Kind kind;
    // Counts the systems added so far, not the steps: with Stepper and then Painter added, Painter
    // is 1. Steps that add do not use it.
    int expect = -1;
};

// The type asked for is a template argument, so each kind needs its own call. The typed result
// turns into void* only after the lookup, and thus keeps the address of the part that was asked
// for.
void* Ask(const engine::Scene& scene, Kind kind) {
    switch (kind) {
        case Kind::Mixer:
            return scene.GetSystem<Mixer>();
        case Kind::LoudMixer:
            return scene.GetSystem<LoudMixer>();
        case Kind::Stepper:
            return scene.GetSystem<Stepper>();
        case Kind::Painter:
            return scene.GetSystem<Painter>();
        case Kind::Drawer:
            return scene.GetSystem<Drawer>();
    }
    return nullptr;
}

// The T* of a system added, as GetSystem answers it for kind.
void* As(engine::EngineSystem* s, Kind kind) {
    switch (kind) {
        case Kind::Mixer:
            return dynamic_cast<Mixer*>(s);
        case Kind::LoudMixer:
            return dynamic_cast<LoudMixer*>(s);
        case Kind::Stepper:
            return dynamic_cast<Stepper*>(s);
        case Kind::Painter:
            return dynamic_cast<Painter*>(s);
        case Kind::Drawer:
            return dynamic_cast<Drawer*>(s);
    }
    return nullptr;
}

// Drawer cannot be added by itself because it is no system, so both of the last kinds add a
// Painter.
engine::EngineSystem* Add(engine::Scene& scene, Kind kind) {
    switch (kind) {
        case Kind::Mixer:
            return &scene.AddSystem<Mixer>();
        case Kind::LoudMixer:
            return &scene.AddSystem<LoudMixer>();
        case Kind::Stepper:
            return &scene.AddSystem<Stepper>();
        case Kind::Painter:
        case Kind::Drawer:
            return &scene.AddSystem<Painter>();
    }
    return nullptr;
}

TEST(SystemLookup, KeptAnswersMatchASearchOfTheSystemsAsTheyAreNow) {
    struct Case {
        std::string what;
        std::vector<Step> steps;
    };
    // Asking before adding matters in several cases: it makes the scene keep the answer "none",
    // which a later matching system must replace. With LoudMixer added before Mixer, a request for
    // Mixer must go on answering with place 0, since order counts and not the closeness of the
    // type.
    const Case cases[] = {
        {"asked twice", {{true, Kind::Mixer}, {false, Kind::Mixer, 0}, {false, Kind::Mixer, 0}}},
        {"missing, then added",
         {{false, Kind::Stepper, -1}, {true, Kind::Stepper}, {false, Kind::Stepper, 0}}},
        {"missing, then another kind added",
         {{false, Kind::Stepper, -1},
          {true, Kind::Mixer},
          {false, Kind::Stepper, -1},
          {false, Kind::Mixer, 0}}},
        {"a base missing, then a derived one added",
         {{false, Kind::Mixer, -1}, {true, Kind::LoudMixer}, {false, Kind::Mixer, 0}}},
        {"the first that is one wins over a later exact one",
         {{true, Kind::LoudMixer}, {false, Kind::Mixer, 0}, {true, Kind::Mixer}, {false, Kind::Mixer, 0}}},
        {"a base and a derived asked apart",
         {{true, Kind::Mixer},
          {false, Kind::LoudMixer, -1},
          {true, Kind::LoudMixer},
          {false, Kind::Mixer, 0},
          {false, Kind::LoudMixer, 1}}},
        {"found through a second base",
         {{false, Kind::Drawer, -1},
          {true, Kind::Stepper},
          {true, Kind::Painter},
          {false, Kind::Drawer, 1},
          {false, Kind::Painter, 1}}},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so no answer kept from an earlier case can take part.
        engine::Scene scene;
        // In order of adding, which is what Step::expect indexes. The scene owns the systems.
        std::vector<engine::EngineSystem*> added;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.add) {
                added.push_back(Add(scene, s.kind));
                continue;
            }
            void* want = s.expect < 0 ? nullptr : As(added[static_cast<std::size_t>(s.expect)], s.kind);
            EXPECT_EQ(Ask(scene, s.kind), want) << c.what << ", step " << i;
            // Without this, a failed cast in As and a failed lookup would both be null and pass as
            // equal.
            if (s.expect >= 0) EXPECT_NE(want, nullptr) << c.what << ", step " << i;
        }
    }
}

}  // namespace
