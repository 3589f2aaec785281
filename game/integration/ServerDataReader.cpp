/*
 * Turns a response body into a ServerData record or a problem text, and spreads a record over the
 * APIData settings. Read parses with a depth cap and hands the document to ReadFields, which walks
 * two tables pairing JSON keys with member pointers and then takes the URL. The record is built in
 * a local and handed out only after its keys have passed, so callers never get a half-filled one.
 * CopyInto is a separate step with no checks of its own.
 */
#include "game/integration/ServerDataReader.h"

#include <limits>

#include "engine/net/CappedJson.h"

namespace game {

namespace {
using Json = nlohmann::json;

struct RecordIntKey {
    const char* key;
    int ServerData::*field;
};
struct SecretKey {
    const char* key;
    engine::SecretString ServerData::*field;
};

// A new integer setting needs a field in ServerData, a row here and a line in CopyInto; without
// the row its key is ignored as unknown.
constexpr RecordIntKey kRecordIntKeys[] = {
    {"Time", &ServerData::Time},
    {"SingularAdCount", &ServerData::SingularAdCount},
    {"TenjinTime", &ServerData::TenjinTime},
    {"TenjinAdCount", &ServerData::TenjinAdCount},
    {"AdjustTime", &ServerData::AdjustTime},
    {"AdjustAdCount", &ServerData::AdjustAdCount},
    {"Sandbox", &ServerData::Sandbox},
    {"KochavaTime", &ServerData::KochavaTime},
    {"KochavaAdCount", &ServerData::KochavaAdCount},
    {"TestingCount", &ServerData::TestingCount},
    {"TestingTime", &ServerData::TestingTime},
};
constexpr SecretKey kSecretKeys[] = {
    {"SingularAPIKey", &ServerData::SingularAPIKey},
    {"SingularSecretKey", &ServerData::SingularSecretKey},
    {"TenjinId", &ServerData::TenjinId},
    {"AdjustId", &ServerData::AdjustId},
    {"KochavaId", &ServerData::KochavaId},
};
constexpr const char* kUrlKey = "URL";

// The int value of v, or a problem naming the key.
std::optional<int> ReadInt(const Json& v, const char* key, std::string& problem) {
    // Only integers pass: 5 does, while 5.0 is held as a float and falls through to the type
    // problem.
    if (v.is_number_integer()) {
        // number_integer and number_unsigned both land here.
        if (v.is_number_unsigned()) {
            const auto u = v.get<Json::number_unsigned_t>();
            // Compared in the wide type before narrowing: 3000000000 is above 2147483647 and gets
            // reported, where a bare cast would change its value.
            if (u <= static_cast<Json::number_unsigned_t>(std::numeric_limits<int>::max()))
                return static_cast<int>(u);
        } else {
            const auto i = v.get<Json::number_integer_t>();
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                return static_cast<int>(i);
        }
        problem = std::string("key \"") + key + "\" is outside the int range";
        return std::nullopt;
    }
    problem = std::string("key \"") + key + "\" is not an integer";
    return std::nullopt;
}

// Returns a pointer into v, not a copy, so it is valid only while the document lives; the callers
// copy the text at once.
const std::string* ReadString(const Json& v, const char* key, std::string& problem) {
    if (v.is_string()) return &v.get_ref<const std::string&>();
    problem = std::string("key \"") + key + "\" is not a string";
    return nullptr;
}

// Stops at the first bad key in table order, not body order. On false, out may be partly filled
// and has to be dropped, as Read does.
bool ReadFields(const Json& doc, ServerData& out, std::string& problem) {
    for (const RecordIntKey& k : kRecordIntKeys) {
        const auto it = doc.find(k.key);
        if (it == doc.end()) continue;
        const auto value = ReadInt(*it, k.key, problem);
        if (!value) return false;
        out.*k.field = *value;
    }
    for (const SecretKey& k : kSecretKeys) {
        const auto it = doc.find(k.key);
        if (it == doc.end()) continue;
        const std::string* value = ReadString(*it, k.key, problem);
        if (!value) return false;
        out.*k.field = engine::SecretString(*value);
    }
    if (const auto it = doc.find(kUrlKey); it != doc.end()) {
        const std::string* value = ReadString(*it, kUrlKey, problem);
        if (!value) return false;
        out.URL = *value;
    }
    return true;
}
}  // namespace

ServerDataRead ServerDataReader::Read(std::string_view body) {
    ServerDataRead out;
    engine::CappedJson parsed = engine::ParseJsonCapped(body, kMaxDepth);
    if (!parsed.value) {
        out.problem = "the body is " + parsed.error;
        return out;
    }
    if (!parsed.value->is_object()) {
        out.problem = "the body is not a JSON object";
        return out;
    }
    ServerData record;
    if (!ReadFields(*parsed.value, record, out.problem)) return out;
    // Set last, after the fields have passed, so record and problem are never both filled.
    out.record = std::move(record);
    return out;
}

// Overwrites its targets even with defaults, so a key absent from the body sets its setting to 0
// or empty. Some names differ: Time goes to SingularTime, URL to shareURL and TestingCount to
// TestingAdCount.
void ServerDataReader::CopyInto(const ServerData& r, APIData& a, bool testMode) {
    a.SingularAPIKey = r.SingularAPIKey;
    a.SingularSecretKey = r.SingularSecretKey;
    a.SingularTime = r.Time;
    a.SingularAdCount = r.SingularAdCount;
    a.TenjinTime = r.TenjinTime;
    a.TenjinAdCount = r.TenjinAdCount;
    a.TenjinId = r.TenjinId;
    a.AdjustTime = r.AdjustTime;
    a.AdjustAdCount = r.AdjustAdCount;
    a.AdjustId = r.AdjustId;
    a.Sandbox = r.Sandbox;
    a.KochavaId = r.KochavaId;
    a.KochavaTime = r.KochavaTime;
    a.KochavaAdCount = r.KochavaAdCount;
    a.shareURL = r.URL;
    a.TestingAdCount = r.TestingCount;
    a.TestingTime = r.TestingTime;
    if (!testMode) return;
    // Has to follow the plain copies, since it reads the testing values just stored in a. With
    // TestingTime 5 and TestingAdCount 2, all four services end up with 5 and 2.
    a.SingularTime = a.TenjinTime = a.KochavaTime = a.AdjustTime = a.TestingTime;
    a.SingularAdCount = a.TenjinAdCount = a.KochavaAdCount = a.AdjustAdCount = a.TestingAdCount;
}

}  // namespace game
