#pragma once
#include <string>

#include "content/GameAssets.h"

namespace content {

// Reads and checks every asset under root. Throws AssetError on the first
// problem (missing file, unknown field, ill-typed or out-of-range value,
// reference to a template that does not exist).
GameAssetsRef LoadGameAssets(const std::string& root);

}  // namespace content
