#pragma once

namespace engine {
class Scene;
}

namespace content {

// The traps' feature and rule, and the squad's and the enemies' ragdoll
// switches. Built after the battle's logic, so a trap's catch reaches the
// unit's death before its ragdoll.
void BuildTrapsAndRagdolls(engine::Scene& scene);

}  // namespace content
