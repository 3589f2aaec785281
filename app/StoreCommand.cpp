/*
 * Runs one command-line request against the progress store. ParseRequest turns the arguments into
 * a StoreRequest, checking the key and converting the value to the key's type, and only then does
 * RunStoreCommand open the SQLite file and carry the request out. Answers go to out and complaints
 * to err, and the exit status tells a refused command from a store that failed.
 */
#include "app/StoreCommand.h"

#include <charconv>
#include <optional>
#include <ostream>
#include <variant>

#include "engine/store/SqliteStore.h"
#include "game/flow/ProgressKeys.h"

namespace app {

namespace {
enum class Verb { List, Get, Set, Reset };

// key is filled in for Get and Set only, and value for Set only. The alternative that value holds
// follows the key's type and later picks SetInt or SetString.
struct StoreRequest {
    Verb verb = Verb::List;
    game::KeyDescription key{};
    std::variant<std::int32_t, std::string> value;
};

void Usage(std::ostream& err) {
    err << "usage: merge-patrol store list | get KEY | set KEY VALUE | reset [--data-dir DIR]\n";
}

// The command as the game's key list allows it, or nullopt with the reason on err.
std::optional<StoreRequest> ParseRequest(const std::vector<std::string>& args, std::ostream& err) {
    StoreRequest r;
    const std::string verb = args.empty() ? "" : args[0];
    // The argument count must match exactly: "reset now" is not taken as a reset but falls through
    // to the usage text.
    if ((verb == "list" || verb == "reset") && args.size() == 1) {
        r.verb = verb == "list" ? Verb::List : Verb::Reset;
        return r;
    }
    if (!((verb == "get" && args.size() == 2) || (verb == "set" && args.size() == 3))) {
        Usage(err);
        return std::nullopt;
    }
    const auto desc = game::DescribeKey(args[1]);
    if (!desc) {
        err << "unknown key '" << args[1] << "': not one of the game's progress keys\n";
        return std::nullopt;
    }
    r.verb = verb == "get" ? Verb::Get : Verb::Set;
    r.key = *desc;
    if (r.verb == Verb::Get) return r;
    const std::string& value = args[2];
    if (desc->type == game::KeyType::String) {
        r.value = value;
        return r;
    }
    std::int32_t v = 0;
    const char* end = value.data() + value.size();
    // from_chars takes no leading spaces or plus sign. "12x" stops at the x, so ptr is not end;
    // "3000000000" does not fit and sets ec; "-5" is accepted.
    auto [ptr, ec] = std::from_chars(value.data(), end, v);
    if (value.empty() || ec != std::errc() || ptr != end) {
        err << "key '" << desc->key << "' holds a 32-bit integer; '" << value << "' is not one\n";
        return std::nullopt;
    }
    r.value = v;
    return r;
}

void List(engine::SqliteStore& store, std::ostream& out) {
    for (const auto& e : store.List()) {
        out << e.key << " = ";
        // Strings are printed in quotes, so a stored text "5" can be told from the number 5.
        if (const auto* i = std::get_if<std::int32_t>(&e.value))
            out << *i << "\n";
        else
            out << '"' << std::get<std::string>(e.value) << "\"\n";
    }
}

// The key's absent value is passed along as the fallback. Strings are printed bare here, unlike in
// List.
void Get(engine::SqliteStore& store, const game::KeyDescription& key, std::ostream& out) {
    if (key.type == game::KeyType::Int)
        out << store.GetInt(key.key, key.intAbsent) << "\n";
    else
        out << store.GetString(key.key, key.stringAbsent) << "\n";
}
}  // namespace

int RunStoreCommand(const std::string& storePath, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
    const std::optional<StoreRequest> request = ParseRequest(args, err);
    if (!request) return kStoreEditRefused;

    // No fallback to memory here: an answer or an edit that never reached
    // the file would mislead whoever runs the command.
    engine::SqliteStore store(storePath);
    // A read-only store still serves list and get; only set and reset need write access.
    const bool edits = request->verb == Verb::Set || request->verb == Verb::Reset;
    if (store.Access() == engine::StoreAccess::Unavailable ||
        (edits && store.Access() == engine::StoreAccess::ReadOnly)) {
        err << "merge-patrol: progress store " << storePath << " cannot be "
            << (store.Access() == engine::StoreAccess::ReadOnly ? "written" : "used") << ": "
            << store.Problem() << (edits ? "; nothing was changed" : "") << "\n";
        return kStoreUnavailable;
    }

    // Stays true for list and get, so the check after the switch concerns edits alone.
    bool written = true;
    switch (request->verb) {
        case Verb::List:
            List(store, out);
            break;
        case Verb::Get:
            Get(store, request->key, out);
            break;
        case Verb::Set:
            if (const auto* i = std::get_if<std::int32_t>(&request->value))
                written = store.SetInt(request->key.key, *i);
            else
                written = store.SetString(request->key.key, std::get<std::string>(request->value));
            break;
        case Verb::Reset:
            written = store.Clear();
            if (written) out << "progress reset\n";
            break;
    }
    // The store may open as writable and still fail on the edit itself; that ends with the same
    // status as a store that cannot be opened.
    if (!written) {
        err << "merge-patrol: progress store " << storePath << " cannot be written: " << store.Problem()
            << "\n";
        return kStoreUnavailable;
    }
    return 0;
}

}  // namespace app
