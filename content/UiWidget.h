#pragma once
// The widget objects the scene builders make: a child of parent on the UI
// layer with a rect layout, its `pivot` hung at `offset` reference pixels
// from the screen point `anchor` (anchors are relative to the whole screen).
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace content {

engine::Object& AddUiWidget(engine::Object& parent, const std::string& name, engine::Vec2 anchor,
                            engine::Vec2 pivot, engine::Vec2 offset, engine::Vec2 size);
// The same, centred on `centre`.
engine::Object& AddUiWidget(engine::Object& parent, const std::string& name, engine::Vec2 anchor,
                            engine::Vec2 centre, engine::Vec2 size);

}  // namespace content
