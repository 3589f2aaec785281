#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class UIButton;
class UIImage;
class UIView;
}  // namespace engine

namespace game {

// The parts of the sound switch: the lobby's settings button and the panel
// it opens. The button shows spriteOn, or spriteOff while both volumes are 0.
class AudioSwitchViewRefs : public engine::Component {
public:
    engine::Weak<engine::UIView> view;  // the settings panel
    engine::Weak<engine::UIButton> btn;
    engine::Weak<engine::UIImage> btnImage;
    std::string spriteOn = "speaker";
    std::string spriteOff = "speaker_off";
};

}  // namespace game
