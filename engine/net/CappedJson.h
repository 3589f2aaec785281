#pragma once
// JSON from the network, parsed with a nesting limit that is enforced while
// parsing: the parser stops at the first array or object that would go past
// maxDepth, so a hostile body of deep brackets never builds a deep tree (or
// a deep recursion when the tree is freed).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct CappedJson {
    std::optional<nlohmann::json> value;  // empty on any failure
    bool tooDeep = false;
    // Why it failed, safe to log: a fixed phrase and a byte offset, never a
    // piece of the text.
    std::string error;
};

// maxDepth: the deepest nesting allowed; "{}" is depth 1, "{"a":[1]}" depth 2.
CappedJson ParseJsonCapped(std::string_view text, int maxDepth);

}  // namespace engine
