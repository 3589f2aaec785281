#pragma once
#include <map>
#include <string>

#include "engine/core/Template.h"

namespace content {

using TemplateTable = std::map<std::string, engine::TemplateRef>;

// traps.json: { "<name>": { "animator": bool (default true), "parts": [...] } }
// Parts may carry "motion" (the animated parts) and "sensor" (the catching
// parts; "follow" names the part a sensor's own body follows). Each trap
// needs a sensor; motion needs the animator, which the template leaves off.
TemplateTable LoadTraps(const std::string& root);

}  // namespace content
