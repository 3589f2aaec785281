/*
 * Parses JSON through a SAX handler that forwards events to the library's tree builder and counts
 * open containers on the way. A handler that returns false ends the parse, and the caller then
 * gets an error and no value, so a half-built tree is not handed out.
 */
#include "engine/net/CappedJson.h"

namespace engine {

namespace {
using Json = nlohmann::json;

// Builds the tree with the library's own builder, counting depth on the way.
class DepthCappedSax {
public:
    DepthCappedSax(Json& root, int maxDepth) : dom_(root, false), maxDepth_(maxDepth) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool key(Json::string_t& v) { return dom_.key(v); }
    // Enter runs first, so a container over the limit is refused before the builder adds it.
    bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    // The library's own message can quote the input, so only the byte position is kept.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        error = "not JSON (at byte " + std::to_string(position) + ")";
        return false;
    }

    bool tooDeep = false;
    std::string error;

private:
    // depth_ counts the containers open now, not the total: with a limit of 2, "[[],[]]" goes 1,
    // 2, 1, 2 and passes, while "[[[" stops at the third bracket.
    bool Enter() {
        if (++depth_ > maxDepth_) {
            tooDeep = true;
            error = "nested deeper than " + std::to_string(maxDepth_);
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int maxDepth_;
    int depth_ = 0;
};
}  // namespace

CappedJson ParseJsonCapped(std::string_view text, int maxDepth) {
    CappedJson out;
    Json root;
    bool ok = false;
    DepthCappedSax sax(root, maxDepth);
    { ok = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json, true); }
    if (ok && sax.error.empty()) {
        out.value = std::move(root);
        return out;
    }
    out.tooDeep = sax.tooDeep;
    out.error = sax.error.empty() ? "not JSON" : sax.error;
    return out;
}

}  // namespace engine
