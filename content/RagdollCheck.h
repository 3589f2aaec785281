#pragma once
#include <ostream>
#include <string>

namespace engine {
class Object;
}

namespace content {

// Every enemy of a built level must carry at least one bone body on an
// active object: the arrest pushes the first one up. False, with one line
// per faulty enemy on err, otherwise.
bool CheckEnemyRagdolls(engine::Object& levelRoot, const std::string& levelName, std::ostream& err);

}  // namespace content
