#pragma once
// The comfort and display settings of one world, read where each applies:
// InputLogic (tapToRun), the interface (largerText), CameraMoveLogic
// (reducedMotion), BackLightLogic (highContrast), the frame loop (frameCap,
// fullscreen). The values live in the world (engine::WorldState), so a
// reloaded scene keeps what the player chose this run; the scene's
// component is where the settings rows and the program reach them.
//
// Change() applies a new set, writes the settings file (when one is named)
// and raises OnChanged; a set equal to the current one does nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/comfort/ComfortSettings.h"

namespace engine {
class Scene;
}

namespace game {

class ComfortFeature : public engine::Component {
public:
    struct World {
        ComfortSettings settings;
        std::string filePath;     // empty: nothing is written (tests)
        bool fullscreen = false;  // the window's state, mirrored by the program
        bool loaded = false;
    };
    // The world's settings; defaults in a world without the feature.
    static const ComfortSettings& Of(engine::Scene& world);
    static World& Slot(engine::Scene& world);

    // Called by the scene builder with what the program read at start; a
    // world that already holds settings (a reload) keeps its own.
    void Load(const ComfortSettings& settings, const std::string& filePath);
    const ComfortSettings& Settings();
    void Change(const ComfortSettings& next);
    // Fullscreen is window state: asked for by the row, applied and kept by
    // the program.
    bool Fullscreen();
    void SetFullscreen(bool on);

    engine::Event<> OnChanged;
};

}  // namespace game
