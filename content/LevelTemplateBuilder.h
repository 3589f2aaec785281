#pragma once
#include <string>

#include "engine/core/Template.h"

namespace content {

// Reads a level file and returns the template that builds it: the level root
// with its LevelRefs and the squad parent.
engine::TemplateRef LoadLevelTemplate(const std::string& path, const std::string& displayName,
                                      const std::string& name);

}  // namespace content
