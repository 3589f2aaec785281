/*
 * Reads the tutorial file into a TutorialLayout, with a separate reader for each nested object so
 * that errors name the section they come from. The points are checked against the reference screen
 * as they are read.
 */
#include "content/TutorialLayout.h"

#include "content/AssetFiles.h"
#include "content/JsonReader.h"
#include "engine/ui/RectLayout.h"

namespace content {

namespace {
// Only x is halved, because points are measured from the bottom centre: on the 540 x 960 screen x
// runs from -270 to 270 and y from 0 to 960, edges included.
engine::Vec2 ReadHintPoint(JsonReader& r, const std::string& field) {
    const engine::Vec2 p = r.Vec2(field);
    const engine::Vec2 half{engine::RectLayout::kReferenceSize.x * 0.5f,
                            engine::RectLayout::kReferenceSize.y};
    if (p.x < -half.x || p.x > half.x || p.y < 0.f || p.y > half.y)
        r.Fail(field, Json::array({p.x, p.y}), "the point must lie on the 540 x 960 reference screen");
    return p;
}

void ReadTexts(JsonReader r, TutorialLayout& out) {
    out.mergeText = r.String("merge");
    out.runningText = r.String("running");
    r.Done();
}
}  // namespace

TutorialLayout LoadTutorialLayout(const std::string& root) {
    const std::string file = "tutorial.json";
    const Json doc = LoadObjectFile(root, file);
    JsonReader top(doc, file, "tutorial");
    TutorialLayout t;
    t.moveFrameCount = top.Int("moveFrameCount", 1, 100000);
    {
        JsonReader hint(top.Object("runningHint"), file, "runningHint");
        t.runStart = ReadHintPoint(hint, "start");
        t.runEnd = ReadHintPoint(hint, "end");
        hint.Done();
    }
    ReadTexts(JsonReader(top.Object("texts"), file, "texts"), t);
    top.Done();
    return t;
}

}  // namespace content
