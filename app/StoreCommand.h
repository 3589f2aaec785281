#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Exit statuses of `merge-patrol store ...` besides 0.
inline constexpr int kStoreEditRefused = 2;  // bad command, unknown key, wrong type
inline constexpr int kStoreUnavailable = 3;  // the store cannot be opened, read or written

// `merge-patrol store list | get KEY | set KEY VALUE | reset` on the store
// file at storePath. The command is checked before the store is opened, so a
// refused one creates nothing. Returns the exit status.
int RunStoreCommand(const std::string& storePath, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

}  // namespace app
