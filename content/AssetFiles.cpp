/*
 * Joins root and file, parses the result and throws AssetError, naming the relative file, unless
 * it is a non-empty object.
 */
#include "content/AssetFiles.h"

#include <filesystem>

namespace content {

Json LoadObjectFile(const std::string& root, const std::string& file) {
    Json doc = LoadJsonFile((std::filesystem::path(root) / file).string(), file);
    if (!doc.is_object() || doc.empty())
        throw AssetError(file, "", "", "", "expected a JSON object with entries");
    return doc;
}

}  // namespace content
