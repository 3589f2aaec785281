#pragma once
// The drag marker in every level template: "LookAtTarget" under the squad
// parent, at rest 10 units ahead of it (local (0, 0, -10)), carrying
// LookAtTransformMover and LookAtPosition. It travels with the squad and
// follows the finger's sideways drag. It has no look and no collider: it is
// an aim point for whatever the templates point at it, not something the
// player is meant to see (in the lobby it follows every board drag too).
namespace engine {
class Object;
}

namespace content {

void AddSquadMarker(engine::Object& squadParent);

}  // namespace content
