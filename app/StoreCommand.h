#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class KeyValueStore;
}

namespace app {

// `merge-patrol store list | get KEY | set KEY VALUE | reset`. Returns the
// exit status: 0, or 2 for an unknown key, a value of the wrong type or a
// bad command.
int RunStoreCommand(engine::KeyValueStore& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

}  // namespace app
