/*
 * Hangs an aim marker under the squad parent, starts it at the mover's own rest point and gives
 * the mover that one parent through both of its references.
 */
#include "content/SquadMarker.h"

#include "engine/core/Object.h"
#include "game/course/LookAtPosition.h"
#include "game/course/LookAtTransformMover.h"

namespace content {

void AddSquadMarker(engine::Object& squadParent) {
    engine::Object& marker = squadParent.AddChild("LookAtTarget");
    marker.SetLocalPosition(game::LookAtTransformMover::RestPoint());
    auto& mover = marker.AddComponent<game::LookAtTransformMover>();
    mover.squadTransform = &squadParent;
    mover.parent = &squadParent;
    marker.AddComponent<game::LookAtPosition>();
}

}  // namespace content
