#pragma once
#include "content/GameSceneBuilder.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace content {

// The comfort and display settings: the feature with what the program read
// at start, the appliers (larger text, high-contrast cells), and the rows in
// a small stand-in options card of their own, opened from the lobby.
void BuildComfort(engine::Scene& scene, const SceneOptions& options);

// The settings rows (ComfortRow: fullscreen, frame cap, tap to run, larger
// text, reduced motion, high contrast), one under the other as children of
// panel, the first centred `top` reference pixels above the screen's
// centre. Call after BuildComfort's feature exists (the rows find it).
void BuildComfortRows(engine::Scene& scene, engine::Object& panel, float top = 165.f);

}  // namespace content
