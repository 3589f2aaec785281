#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/haptics/HapticKind.h"

namespace game {

// Where any part of the game asks for a haptic pulse, and the lobby's
// on/off switch.
class VibrationsFeature : public engine::Component {
public:
    engine::Event<engine::HapticKind> OnVibrate;
    engine::Weak<engine::Object> vibrationsBtn;  // a button object with an image
    engine::Vec4 vibrationsBtnActiveColor{0.30f, 0.83f, 0.64f, 1.f};
    engine::Vec4 vibrationsBtnInactiveColor{0.55f, 0.58f, 0.62f, 1.f};
};

}  // namespace game
