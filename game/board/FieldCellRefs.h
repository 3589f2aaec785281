#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/render/MeshLook.h"

namespace game {

class CharacterRefs;

// One board cell. Its position is the board position of the cell.
class FieldCellRefs : public engine::Component {
public:
    engine::Weak<engine::MeshLook> meshRnd;
    // The cell's looks (colours) by highlight state: 0 normal, 1 under the
    // held unit, 2 a merge partner's cell.
    std::vector<engine::Vec3> materials;
    engine::Weak<CharacterRefs> currentCharacter;

    // The look on the cell's own object, unless the scene gave it one elsewhere.
    void OnCreated() override {
        if (!meshRnd) meshRnd = GetObject().GetComponent<engine::MeshLook>();
    }
};

}  // namespace game
