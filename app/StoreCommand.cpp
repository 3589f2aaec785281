#include "app/StoreCommand.h"

#include <charconv>
#include <ostream>

#include "engine/store/KeyValueStore.h"
#include "game/flow/ProgressKeys.h"

namespace app {

namespace {
int Usage(std::ostream& err) {
    err << "usage: merge-patrol store list | get KEY | set KEY VALUE | reset [--data-dir DIR]\n";
    return 2;
}
}  // namespace

int RunStoreCommand(engine::KeyValueStore& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
    if (args.empty()) return Usage(err);
    const std::string& verb = args[0];
    if (verb == "list" && args.size() == 1) {
        for (const auto& e : store.List()) {
            out << e.key << " = ";
            if (const auto* i = std::get_if<std::int32_t>(&e.value))
                out << *i << "\n";
            else
                out << '"' << std::get<std::string>(e.value) << "\"\n";
        }
        return 0;
    }
    if (verb == "reset" && args.size() == 1) {
        store.Clear();
        out << "progress reset\n";
        return 0;
    }
    if ((verb == "get" && args.size() == 2) || (verb == "set" && args.size() == 3)) {
        const auto desc = game::DescribeKey(args[1]);
        if (!desc) {
            err << "unknown key '" << args[1] << "': not one of the game's progress keys\n";
            return 2;
        }
        if (verb == "get") {
            if (desc->type == game::KeyType::Int)
                out << store.GetInt(desc->key, desc->intAbsent) << "\n";
            else
                out << store.GetString(desc->key, desc->stringAbsent) << "\n";
            return 0;
        }
        const std::string& value = args[2];
        if (desc->type == game::KeyType::Int) {
            std::int32_t v = 0;
            const char* end = value.data() + value.size();
            auto [ptr, ec] = std::from_chars(value.data(), end, v);
            if (value.empty() || ec != std::errc() || ptr != end) {
                err << "key '" << desc->key << "' holds a 32-bit integer; '" << value << "' is not one\n";
                return 2;
            }
            store.SetInt(desc->key, v);
        } else {
            store.SetString(desc->key, value);
        }
        return 0;
    }
    return Usage(err);
}

}  // namespace app
