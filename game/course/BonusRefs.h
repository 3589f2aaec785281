#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"

namespace engine {
class Collider;
class MeshLook;
class Object;
class TextLook;
}  // namespace engine

namespace game {

// On the root of every bonus pickup (which also carries its trigger volume).
//
// A collider entering the volume:
//  1. changes nothing once the bonus is used;
//  2. when its own object is tagged "Cop" (exact), uses the bonus and raises
//     GatherBonus(unitsCount, that object) once;
//  3. destroys the bonus, whatever the tag (it goes at the end of the frame).
// So a second unit entering in the same frame gets nothing, and a bonus of
// count 0 or less still goes and grants no unit. The game lets only the
// units' layer meet the bonuses' layer, so no prop, trap or enemy wipes one.
class BonusRefs : public engine::Component {
public:
    // (units granted, the collecting unit's scene object); shared by all
    // bonuses of one world.
    static engine::Event<int, engine::Object*>& GatherBonus(engine::Scene& world) {
        return world.World().Get<GatherBonusSlot>().event;
    }

    int unitsCount = 0;
    engine::Weak<engine::MeshLook> spriteRenderer;  // the gate's picture
    engine::Weak<engine::TextLook> countText;       // the "+N" label
    bool isUsed = false;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    struct GatherBonusSlot {
        engine::Event<int, engine::Object*> event;
    };
};

}  // namespace game
