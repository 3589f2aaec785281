#pragma once
// One row of the settings panel for a comfort or display option: a button
// whose label names the option and shows its value ("TAP TO RUN: ON").
// A click steps the option (on/off, or the next frame cap) through
// ComfortFeature, which keeps and writes it. The label follows the value
// every frame, also when it changes elsewhere (F11, another row).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class UIButton;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

class ComfortFeature;

class ComfortRow : public engine::Component {
public:
    enum class Option { Fullscreen, FrameCap, TapToRun, LargerText, ReducedMotion, HighContrast };

    Option option = Option::TapToRun;
    engine::Weak<engine::UIText> label;
    engine::Weak<engine::UIImage> face;

    // What the row shows, e.g. "FRAME CAP: 60".
    std::string Text();
    void Step();

    void OnCreated() override;
    void OnUpdate() override;

private:
    bool IsOn();
    engine::Weak<ComfortFeature> feature_;
};

}  // namespace game
