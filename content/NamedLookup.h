#pragma once
// Looking up a template or settings entry that a data file names. An unknown
// name is the referring file's fault: the error names that file, the entry,
// the field and the name, and says where the name should have been defined.
#include <map>
#include <string>

#include "content/JsonReader.h"

namespace content {

template <class T>
const T& LookupNamed(const std::map<std::string, T>& table, JsonReader& r, const std::string& field,
                     const std::string& name, const std::string& definedIn) {
    auto it = table.find(name);
    if (it == table.end()) r.Fail(field, Json(name), "no entry of that name in " + definedIn);
    return it->second;
}

}  // namespace content
