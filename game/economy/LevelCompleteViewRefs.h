#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class UIButton;
class UIView;
}  // namespace engine

namespace game {

// The level-complete view's widgets.
class LevelCompleteViewRefs : public engine::Component {
public:
    engine::Weak<engine::UIView> view;
    engine::Weak<engine::UIButton> continueBtn;
};

}  // namespace game
