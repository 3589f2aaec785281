/*
 * Builds the tutorial overlay as a small object tree and hands its pieces to TutorialLogic by
 * pointer. The line, the running text and the finger are all placed from the layout's two run
 * points, so a change to those points moves them together. The logic component is added first but
 * gets its pointers last, when the objects they name have been made.
 */
#include "content/TutorialBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/TutorialLayout.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/tutorial/TutorialLogic.h"

namespace content {

namespace tutorial_overlay {
constexpr float kFingerSize = 92.f;
constexpr float kLineThickness = 10.f;
// Narrow enough to stay clear of the corner buttons beside the level text.
constexpr float kTextWidth = 440.f;
const engine::Vec4 kLineColour{1.f, 1.f, 1.f, 0.75f};

engine::Object& Place(engine::Object& parent, const char* name, engine::Vec2 anchor, engine::Vec2 pivot,
                      engine::Vec2 offset, engine::Vec2 size) {
    engine::Object& o = parent.AddChild(name);
    auto& layout = o.AddComponent<engine::RectLayout>();
    layout.anchor = anchor;
    layout.pivot = pivot;
    layout.offset = offset;
    layout.size = size;
    return o;
}

engine::Object& Text(engine::Object& parent, const char* name, engine::Vec2 anchor, engine::Vec2 offset,
                     const std::string& text, float fontSize) {
    // The box grows with the font, 1.4 times its size: a 34 unit font gets a box 440 wide and 47.6
    // high, centred on offset.
    engine::Object& o = Place(parent, name, anchor, {0.5f, 0.5f}, offset, {kTextWidth, fontSize * 1.4f});
    auto& label = o.AddComponent<engine::UIText>();
    label.text = text;
    label.fontSize = fontSize;
    return o;
}

engine::UIImage& Picture(engine::Object& o) {
    auto& image = o.AddComponent<engine::UIImage>();
    image.catchesPointer = false;
    return image;
}
}  // namespace tutorial_overlay

void BuildTutorial(engine::Scene& scene, const TutorialLayout& layout) {
    using namespace tutorial_overlay;
    engine::Object& root = scene.CreateObject("Tutorial");
    root.SetLayer(engine::PhysicsLayers::NameToLayer("UI"));
    auto& logic = root.AddComponent<game::TutorialLogic>();
    logic.moveFrameCount = layout.moveFrameCount;

    engine::Object& panel = root.AddChild("TutorialPanel");
    const engine::Vec2 bottom{0.5f, 0.f}, centre{0.5f, 0.5f};
    engine::Object& start = Place(panel, "FingerStart", bottom, centre, layout.runStart, {1.f, 1.f});
    engine::Object& end = Place(panel, "FingerEnd", bottom, centre, layout.runEnd, {1.f, 1.f});

    // With the default points (-130, 250) and (130, 250) the span is (260, 0) and the length 260.
    // The line is then 270 x 10, centred on (0, 250): the added thickness carries it 5 units past
    // each point.
    const engine::Vec2 span = layout.runEnd - layout.runStart;
    const float length = std::sqrt(span.x * span.x + span.y * span.y);
    engine::Object& line =
        Place(panel, "FingerLine", bottom, centre, (layout.runStart + layout.runEnd) * 0.5f,
              {length + kLineThickness, kLineThickness});
    Picture(line).colour = kLineColour;

    // Measured from the higher of the two points, so that the text clears both. With both at 250
    // its centre is at 320 and its box starts at about 296, above the line's top edge at 255.
    const float textY = std::max(layout.runStart.y, layout.runEnd.y) + 70.f;
    engine::Object& running = Text(panel, "RunningText", bottom, {0.f, textY}, layout.runningText, 34.f);
    // Between the board and the play button: the top row holds the level text,
    // the money and the settings.
    engine::Object& merge = Text(panel, "MergeText", {0.5f, 1.f}, {0.f, -628.f}, layout.mergeText, 34.f);

    // The pivot is the middle of the picture's top edge, so the 92 unit picture hangs below the
    // point it marks. It starts out on the run's end point.
    engine::Object& finger =
        Place(panel, "Finger", bottom, {0.5f, 1.f}, layout.runEnd, {kFingerSize, kFingerSize});
    Picture(finger).sprite = "finger";

    // The logic refers to the objects built above and not to copies of their positions, so these
    // must stay in place as long as it uses them.
    logic.startPosTransform = &start;
    logic.endPosTransform = &end;
    logic.finger = &finger;
    logic.tutorialPanel = &panel;
    logic.fingerLineGO = &line;
    logic.runningText = &running;
    logic.mergeText = &merge;
}

}  // namespace content
