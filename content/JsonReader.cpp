/*
 * Turns JSON text from disk into checked C++ values and throws AssetError on anything unexpected.
 * The value accessors go through Find, directly or by way of Need, which notes the field name in
 * seen_ before type and range are checked. The Opt variants give an empty result for an absent
 * field, and the required ones call Need first and then unwrap the Opt result. Done compares the
 * object's keys with seen_, so it has to follow the last accessor call. The reader holds a
 * reference to the object and hands out references into it, so the document must outlive both.
 */
#include "content/JsonReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace content {

// The path is used only to open the file; errors carry displayName instead. An empty file opens
// normally and is then reported as malformed, because the parser finds no value in it.
Json LoadJsonFile(const std::string& path, const std::string& displayName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(displayName, "", "", "", "file is missing or unreadable");
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return Json::parse(ss.str());
    } catch (const Json::parse_error& e) {
        throw AssetError(displayName, "", "", "", std::string("malformed JSON: ") + e.what());
    }
}

// The error is built from the members because the parameters have already been moved from.
// Refusing non-objects here, null included, lets the other methods look up keys without checking
// again.
JsonReader::JsonReader(const Json& object, std::string file, std::string entry)
    : object_(object), file_(std::move(file)), entry_(std::move(entry)) {
    if (!object_.is_object()) throw AssetError(file_, entry_, "", object_.dump(), "expected a JSON object");
}

// Does not mark the field as read, so one that is only tested here is still rejected by Done. A
// field set to null counts as present, although Find treats it as absent.
bool JsonReader::Has(const std::string& field) const {
    return object_.contains(field);
}

// Throws in every case, which the accessors rely on: they use the value straight after the check
// without a return or an else.
void JsonReader::Fail(const std::string& field, const Json& value, const std::string& problem) const {
    throw AssetError(file_, entry_, field, value.dump(), problem);
}
void JsonReader::Fail(const std::string& field, const std::string& problem) const {
    throw AssetError(file_, entry_, field, "", problem);
}

// The name is noted even when the field is absent, which is harmless because Done walks only the
// keys that exist. An explicit null is treated like a missing field. The pointer leads into the
// document, not to a copy.
const Json* JsonReader::Find(const std::string& field) {
    seen_.insert(field);
    auto it = object_.find(field);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

const Json& JsonReader::Need(const std::string& field) {
    const Json* v = Find(field);
    if (!v) Fail(field, "required field is missing");
    return *v;
}

// The range test is done in double, before narrowing to float, and both bounds are inclusive. The
// finite test is needed as well, since a NaN makes both comparisons false and would pass as in
// range. Whole numbers such as 3 are accepted.
std::optional<float> JsonReader::OptFloat(const std::string& field, float min, float max) {
    const Json* v = Find(field);
    if (!v) return std::nullopt;
    if (!v->is_number()) Fail(field, *v, "expected a number");
    const double d = v->get<double>();
    if (!std::isfinite(d) || d < min || d > max)
        Fail(field, *v, "out of range [" + Json(min).dump() + ", " + Json(max).dump() + "]");
    return static_cast<float>(d);
}

// Need turns a missing field into an error, so the optional is certain to hold a value when it is
// unwrapped. The other required accessors built on an Opt variant work the same way.
float JsonReader::Float(const std::string& field, float min, float max) {
    Need(field);
    return *OptFloat(field, min, max);
}

// A value written as 3.0 is refused, since the parser stores it as floating point. Reading into 64
// bits first lets 3000000000 be compared as it stands and refused, where a direct read into int
// would have changed it.
std::optional<int> JsonReader::OptInt(const std::string& field, int min, int max) {
    const Json* v = Find(field);
    if (!v) return std::nullopt;
    if (!v->is_number_integer()) Fail(field, *v, "expected an integer");
    const long long x = v->get<long long>();
    if (x < min || x > max)
        Fail(field, *v, "out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]");
    return static_cast<int>(x);
}

int JsonReader::Int(const std::string& field, int min, int max) {
    Need(field);
    return *OptInt(field, min, max);
}

std::optional<bool> JsonReader::OptBool(const std::string& field) {
    const Json* v = Find(field);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) Fail(field, *v, "expected true or false");
    return v->get<bool>();
}

bool JsonReader::Bool(const std::string& field) {
    Need(field);
    return *OptBool(field);
}

std::optional<std::string> JsonReader::OptString(const std::string& field) {
    const Json* v = Find(field);
    if (!v) return std::nullopt;
    if (!v->is_string()) Fail(field, *v, "expected a string");
    return v->get<std::string>();
}

std::string JsonReader::String(const std::string& field) {
    Need(field);
    return *OptString(field);
}

// The result is the index in names, so the order of that list is the mapping: with {"a", "b"}, "b"
// gives 1. Matching is case-sensitive and the first match wins. A value that is not a string skips
// the search and gets the same error, listing the choices.
std::optional<int> JsonReader::OptEnum(const std::string& field, const std::vector<std::string>& names) {
    const Json* v = Find(field);
    if (!v) return std::nullopt;
    if (v->is_string()) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == v->get<std::string>()) return static_cast<int>(i);
    }
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
    Fail(field, *v, "expected one of: " + list);
}

int JsonReader::Enum(const std::string& field, const std::vector<std::string>& names) {
    Need(field);
    return *OptEnum(field, names);
}

namespace {
// The length is checked first, so callers can index up to n - 1 once this returns true. Each
// element's type is tested before get, which would throw the library's own exception on a string.
bool IsNumberArray(const Json& v, std::size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (const auto& e : v)
        if (!e.is_number() || !std::isfinite(e.get<double>())) return false;
    return true;
}
}  // namespace

engine::Vec2 JsonReader::Vec2(const std::string& field) {
    const Json& v = Need(field);
    if (!IsNumberArray(v, 2)) Fail(field, v, "expected [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

std::optional<engine::Vec3> JsonReader::OptVec3(const std::string& field) {
    const Json* v = Find(field);
    if (!v) return std::nullopt;
    if (!IsNumberArray(*v, 3)) Fail(field, *v, "expected [x, y, z]");
    return engine::Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
}

engine::Vec3 JsonReader::Vec3(const std::string& field) {
    Need(field);
    return *OptVec3(field);
}

// The error shows the offending entry alone, not the whole array.
std::vector<engine::Vec3> JsonReader::Vec3Array(const std::string& field) {
    const Json& arr = Array(field);
    std::vector<engine::Vec3> out;
    for (const auto& v : arr) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            Fail(field, v, "expected [x, y, z] for each entry");
        out.emplace_back(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    }
    return out;
}

// The field is required but may be an empty array, which gives an empty vector. Both bounds are
// inclusive and apply to each element.
std::vector<int> JsonReader::IntArray(const std::string& field, int min, int max) {
    const Json& v = Need(field);
    if (!v.is_array()) Fail(field, v, "expected an array of integers");
    std::vector<int> out;
    for (const auto& e : v) {
        if (!e.is_number_integer()) Fail(field, e, "expected an integer element");
        const long long x = e.get<long long>();
        if (x < min || x > max)
            Fail(field, e, "element out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]");
        out.push_back(static_cast<int>(x));
    }
    return out;
}

std::vector<std::string> JsonReader::StringArray(const std::string& field) {
    const Json& v = Need(field);
    if (!v.is_array()) Fail(field, v, "expected an array of strings");
    std::vector<std::string> out;
    for (const auto& e : v) {
        if (!e.is_string()) Fail(field, e, "expected a string element");
        out.push_back(e.get<std::string>());
    }
    return out;
}

// Marks only the outer field as read. The fields inside need a JsonReader of their own, with its
// own Done call, to be checked.
const Json& JsonReader::Object(const std::string& field) {
    const Json& v = Need(field);
    if (!v.is_object()) Fail(field, v, "expected an object");
    return v;
}

// Null means the field is absent; a field of the wrong type is still an error.
const Json* JsonReader::OptObject(const std::string& field) {
    const Json* v = Find(field);
    if (v && !v->is_object()) Fail(field, *v, "expected an object");
    return v;
}

const Json& JsonReader::Array(const std::string& field) {
    const Json& v = Need(field);
    if (!v.is_array()) Fail(field, v, "expected an array");
    return v;
}

const Json* JsonReader::OptArray(const std::string& field) {
    const Json* v = Find(field);
    if (v && !v->is_array()) Fail(field, *v, "expected an array");
    return v;
}

// Stops at the first unread key, even one whose value is null. It looks at this object's own keys
// only, not into nested objects.
void JsonReader::Done() const {
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (!seen_.count(it.key()))
            throw AssetError(file_, entry_, it.key(), it.value().dump(), "unknown field");
}

}  // namespace content
