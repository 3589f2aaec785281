#pragma once
// Checked reading of one JSON object of an asset file into a plain struct.
// Every accessor names the file, the entry and the field in its error; Done()
// rejects fields nobody asked for, which catches typos in hand-edited data.
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/AssetError.h"
#include "engine/core/Math.h"

namespace content {

using Json = nlohmann::json;

// Reads and parses a whole file; AssetError when missing or malformed.
Json LoadJsonFile(const std::string& path, const std::string& displayName);

class JsonReader {
public:
    JsonReader(const Json& object, std::string file, std::string entry);
    // Reads in place: a temporary would dangle, so it is refused at compile time.
    JsonReader(Json&&, std::string, std::string) = delete;

    const std::string& File() const { return file_; }
    const std::string& Entry() const { return entry_; }
    bool Has(const std::string& field) const;

    float Float(const std::string& field, float min = -1e30f, float max = 1e30f);
    std::optional<float> OptFloat(const std::string& field, float min = -1e30f, float max = 1e30f);
    int Int(const std::string& field, int min = -2147483647, int max = 2147483647);
    std::optional<int> OptInt(const std::string& field, int min = -2147483647, int max = 2147483647);
    bool Bool(const std::string& field);
    std::optional<bool> OptBool(const std::string& field);
    std::string String(const std::string& field);
    std::optional<std::string> OptString(const std::string& field);
    // One of the listed names.
    int Enum(const std::string& field, const std::vector<std::string>& names);
    std::optional<int> OptEnum(const std::string& field, const std::vector<std::string>& names);
    engine::Vec2 Vec2(const std::string& field);
    engine::Vec3 Vec3(const std::string& field);
    std::optional<engine::Vec3> OptVec3(const std::string& field);
    // An array of [x, y, z] points (may be empty).
    std::vector<engine::Vec3> Vec3Array(const std::string& field);
    std::vector<int> IntArray(const std::string& field, int min, int max);
    std::vector<std::string> StringArray(const std::string& field);
    const Json& Object(const std::string& field);
    const Json* OptObject(const std::string& field);
    const Json& Array(const std::string& field);
    const Json* OptArray(const std::string& field);

    // Rejects every field that no accessor read.
    void Done() const;

    [[noreturn]] void Fail(const std::string& field, const Json& value, const std::string& problem) const;
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;

private:
    const Json& Need(const std::string& field);
    const Json* Find(const std::string& field);

    const Json& object_;
    std::string file_;
    std::string entry_;
    std::set<std::string> seen_;
};

}  // namespace content
