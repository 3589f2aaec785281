/*
 * Makes widget objects for the scene builders. The shorter overload only fills in a pivot and
 * calls the longer one, so the layer and the layout are set in a single place.
 */
#include "content/UiWidget.h"

#include "engine/core/Object.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/RectLayout.h"

namespace content {

engine::Object& AddUiWidget(engine::Object& parent, const std::string& name, engine::Vec2 anchor,
                            engine::Vec2 pivot, engine::Vec2 offset, engine::Vec2 size) {
    engine::Object& o = parent.AddChild(name);
    o.SetLayer(engine::PhysicsLayers::kUI);
    auto& layout = o.AddComponent<engine::RectLayout>();
    layout.anchor = anchor;
    layout.pivot = pivot;
    layout.offset = offset;
    layout.size = size;
    return o;
}

// The pivot (0.5, 0.5) is the widget's middle, so a 100 x 40 widget reaches 50 units to either
// side of centre and 20 above and below.
engine::Object& AddUiWidget(engine::Object& parent, const std::string& name, engine::Vec2 anchor,
                            engine::Vec2 centre, engine::Vec2 size) {
    return AddUiWidget(parent, name, anchor, {0.5f, 0.5f}, centre, size);
}

}  // namespace content
