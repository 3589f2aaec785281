#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/course/TrapRefs.h"

namespace game {

class CharacterRefs;

// The traps' holder and their one event: OnCharacterInTrap(unit, true) once
// for every unit a trap catches during the run. No logic reads the list.
class TrapsFeature : public engine::Component {
public:
    engine::Event<CharacterRefs*, bool> OnCharacterInTrap;
    std::vector<engine::Weak<TrapRefs>> traps;
};

}  // namespace game
