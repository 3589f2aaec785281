#pragma once
// Turns part descriptions into scene objects, inside a template's build (so
// nothing is created or enabled until the whole tree exists).
#include <vector>

#include "content/PartDesc.h"

namespace engine {
class Object;
class Collider;
class RigidBody;
}  // namespace engine

namespace content {

// Adds the look, collider and body of desc to an existing object.
engine::Collider* AddCollider(engine::Object& o, const ColliderDesc& desc);
engine::RigidBody& AddBody(engine::Object& o, const BodyDesc& desc);
// Fills o from desc (placement, layer, tag, components, children) and
// returns it. Trap roles are ignored here; the trap builder wires them.
engine::Object& FillPart(engine::Object& o, const PartDesc& desc);
// A new child of parent built from desc.
engine::Object& BuildPart(engine::Object& parent, const PartDesc& desc);
void BuildParts(engine::Object& parent, const std::vector<PartDesc>& parts);

}  // namespace content
