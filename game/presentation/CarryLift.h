#pragma once
// The carried unit, as the player sees it: while a unit is held on the board
// (CharacterRefs.isLifted) its body is drawn raised a little above the board
// with its shadow left where it stands, and its tier number is drawn above
// all others; when it is let go it settles back with a short ease. For the
// eye only: it moves nothing the game logic reads (it drives the unit's
// engine::DrawLift), so a drop lands exactly where it would without it.
//
// On the unit's root, beside CharacterRefs and DrawLift. The raise is
// MergeFeature.fieldSettings.charactersLiftingHeight of the board found at
// creation; a unit made while the board is off (during the run) never lifts,
// nor does any unit while the board is off.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class DrawLift;
class TextLook;
}  // namespace engine

namespace game {

class CharacterRefs;
class MergeFeature;

class CarryLift : public engine::Component {
public:
    static constexpr float kDefaultHeight = 0.4f;
    // The carried label's draw order (engine::TextLook::drawOrder).
    static constexpr int kCarriedLabelOrder = 1;

    engine::Weak<engine::TextLook> label;  // the unit's tier number, if any
    float riseTime = 0.08f;                // seconds from the board to the full raise
    float settleTime = 0.18f;              // seconds back down after the drop

    // How far along the raise is, 0 (standing) to 1 (fully raised).
    float Raised() const { return raised_; }
    float Height() const { return height_; }

    void OnCreated() override;
    void OnDisabled() override;
    void OnLateUpdate() override;

private:
    void Apply();

    engine::Weak<CharacterRefs> unit_;
    engine::Weak<MergeFeature> board_;
    engine::Weak<engine::DrawLift> lift_;
    float height_ = kDefaultHeight;
    float raised_ = 0.f;
};

}  // namespace game
