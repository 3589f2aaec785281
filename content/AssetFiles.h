#pragma once
#include <string>

#include "content/JsonReader.h"

namespace content {

// Reads root/file, which must hold a non-empty JSON object (named entries,
// or one document's sections).
Json LoadObjectFile(const std::string& root, const std::string& file);

}  // namespace content
