#pragma once
// The full-screen view of an ad on screen: a backdrop that takes every
// press (nothing under it can be touched), the ad's source and the close
// button (AdCloseBtn), which ends the ad. Lives in the scene, built last so
// that it draws over every other widget; it follows the ads layer once a
// frame (shown from the frame after the ad opens).
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class UIText;
}

namespace game {

class InterstitialOverlay : public engine::Component {
public:
    engine::Weak<engine::Object> view;    // the backdrop and its contents
    engine::Weak<engine::UIText> source;  // "Ad: <source>"

    void Close();
    void OnUpdate() override;
};

}  // namespace game
