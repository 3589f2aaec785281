#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"

namespace engine {
class MeshLook;
class Object;
class TextLook;
}  // namespace engine

namespace game {

// On the root of every bonus pickup (which also carries its trigger volume).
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

private:
    struct GatherBonusSlot {
        engine::Event<int, engine::Object*> event;
    };
};

}  // namespace game
