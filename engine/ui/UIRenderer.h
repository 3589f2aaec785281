#pragma once
// Draws the interface with ImGui at the end of each frame, over the 3D
// scene: add it to the scene after the 3D renderer (systems render in the
// order they were added) and after UIPointer (pressed buttons are drawn
// pressed). Its OnRender opens an ImGui frame, draws, and renders it into
// the current framebuffer; the caller swaps buffers after Scene::Step.
//
// What is drawn, back to front:
//   1. every enabled TextLook (world labels such as a bonus gate's "+N"),
//      at its object's position projected by Camera::Main, facing the
//      viewer, its capitals `height` world units tall at that distance,
//      farthest first; none without a camera, none behind the camera;
//   2. the widgets in hierarchy order (UIWidgets.h), each object's image
//      (with its button's look) before its text:
//        - UIImage: a rounded rect in its colour, or the built-in icon its
//          sprite names (UIIcons.h); rects that span the screen's width or
//          height keep square corners so bars and backdrops sit flush;
//        - UIButton over its image: a raised face with a darker lip, pushed
//          down while pressed (with everything inside it), greyed while it
//          cannot take a click (the images inside it then dim);
//        - UIText: bold text in its colour with a dark outline, centred in
//          its rect, fontSize reference pixels scaled like the layout,
//          shrunk to fit the rect's width;
//      every colour times the alpha of the UIViews above the widget.
// Nothing uses ImGui windows: all of it goes to the background draw list,
// so any ImGui tool window would sit on top.
#include <set>
#include <string>

#include "engine/core/EngineSystem.h"

namespace engine {

class ImGuiLayer;

class UIRenderer : public EngineSystem {
public:
    // The layer outlives every frame this system renders.
    explicit UIRenderer(ImGuiLayer& layer) : layer_(layer) {}

    // With a FrameCanvas in the scene the frame is laid out before anything
    // is drawn (so the canvas knows what changed) and drawn in OnRender into
    // the canvas's regions; without one, both happen in OnRender.
    void OnBeforeRender(Scene& scene) override;
    void OnRender(Scene& scene) override;

    // Every widget text's size is multiplied by this (the player's text
    // size), before it is shrunk to fit its rect.
    float textScale = 1.f;

private:
    bool Prepare(Scene& scene);
    void DrawWorldTexts(Scene& scene);
    void DrawWidgets(Scene& scene);

    ImGuiLayer& layer_;
    bool prepared_ = false;
    std::set<std::string> unknownSprites_;  // warned about once each
};

}  // namespace engine
