#pragma once
// The game's version, from the project's version in CMakeLists.txt.
namespace app {

inline constexpr const char* kVersion = MP_VERSION;

}  // namespace app
