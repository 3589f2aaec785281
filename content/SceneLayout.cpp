/*
 * Loads scene.json into a SceneLayout: board, cameras, sun, merge field and an optional drag
 * plane. Each section has its own reader, so errors carry the section's name. Beyond single ranges
 * it checks how values fit together, such as list lengths, lowest against highest, and the drag
 * plane against the carry bounds, which therefore have to be read first.
 */
#include "content/SceneLayout.h"

#include "content/AssetFiles.h"
#include "content/PartReader.h"

namespace content {

namespace {
constexpr int kCameras = 4;
// Longest camera damping or blend, in seconds: anything longer is a typo.
constexpr float kMaxSeconds = 10.f;

// The length must match exactly; a short list is not padded and a long one is not cut.
std::vector<engine::Vec3> ReadVec3List(JsonReader& r, const std::string& field, std::size_t count) {
    std::vector<engine::Vec3> out = r.Vec3Array(field);
    if (out.size() != count)
        r.Fail(field, Json(out.size()), "expected " + std::to_string(count) + " entries");
    return out;
}

// x holds the lowest value and y the highest; equal values pass and leave a range of zero width.
engine::Vec2 ReadBounds(JsonReader& r, const std::string& field) {
    const engine::Vec2 b = r.Vec2(field);
    if (b.x > b.y) r.Fail(field, Json::array({b.x, b.y}), "lowest is above highest");
    return b;
}
}  // namespace

SceneLayout LoadSceneLayout(const std::string& root) {
    const std::string file = "scene.json";
    const Json doc = LoadObjectFile(root, file);
    JsonReader top(doc, file, "scene");
    SceneLayout s;
    {
        JsonReader b(top.Object("board"), file, "board");
        s.boardPosition = b.Vec3("position");
        s.cellSize = b.Vec3("cellSize");
        s.cellPositions = ReadVec3List(b, "cells", SceneLayout::kCells);
        const Json& looks = b.Array("looks");
        // Must come before the three elements are indexed below.
        if (looks.size() != SceneLayout::kCellLooks) b.Fail("looks", looks, "expected 3 colours");
        // The reader keeps a reference: the object it reads must outlive it.
        const Json lookFields = Json::object({{"0", looks[0]}, {"1", looks[1]}, {"2", looks[2]}});
        JsonReader lr(lookFields, file, "board.looks");
        for (const char* k : {"0", "1", "2"}) s.cellLooks.push_back(ReadColour(lr, k));
        JsonReader g(b.Object("ground"), file, "board.ground");
        s.groundSize = g.Vec3("size");
        s.groundCenter = g.Vec3("center");
        s.groundColour = ReadColour(g, "colour");
        g.Done();
        b.Done();
    }
    s.squadTarget = top.Vec3("squadTarget");
    s.mergeCenter = top.Vec3("mergeCenter");
    const Json& cams = top.Array("cameras");
    if (cams.size() != kCameras) top.Fail("cameras", Json(cams.size()), "expected 4 camera poses");
    for (std::size_t i = 0; i < cams.size(); ++i) {
        JsonReader c(cams[i], file, "cameras[" + std::to_string(i) + "]");
        // Braces evaluate from left to right, and the values must stay in the member order of
        // PoseDesc.
        PoseDesc pose{c.String("name"), c.Vec3("position"), c.Vec3("euler")};
        CameraFollowDesc follow;
        // Without its own offset a camera uses its position as one. This has to be read before
        // pose is moved from below.
        follow.offset = c.OptVec3("followOffset").value_or(pose.position);
        follow.damping = c.OptFloat("damping", 0.f, kMaxSeconds).value_or(0.f);
        follow.aimEase = c.OptFloat("aimEase", 0.f, kMaxSeconds).value_or(0.f);
        follow.fieldOfView = c.OptFloat("fieldOfView", 10.f, 120.f).value_or(60.f);
        c.Done();
        // Both lists grow together, so one index means the same camera in each. The order in the
        // asset matters as well: BuildPresentationRig starts with camera 0 as the board shot.
        s.cameraPoses.push_back(std::move(pose));
        s.cameraFollow.push_back(follow);
    }
    s.cameraBlendTime = top.Float("cameraBlendTime", 0.f, kMaxSeconds);
    {
        JsonReader l(top.Object("sun"), file, "sun");
        s.sun.lobbyEuler = l.Vec3("lobbyEuler");
        s.sun.xEuler = l.Float("xEuler", -360.f, 360.f);
        s.sun.yEuler = l.Float("yEuler", -360.f, 360.f);
        // 0 keeps the light still on the run; more than ten seconds of
        // frames is a typo rather than a look.
        s.sun.rotateStepsCount = l.Float("rotateStepsCount", 0.f, 600.f);
        l.Done();
    }
    JsonReader m(top.Object("mergeFieldSettings"), file, "mergeFieldSettings");
    s.mergeFieldSettings.verticalBounds = ReadBounds(m, "verticalBounds");
    s.mergeFieldSettings.horizontalBounds = ReadBounds(m, "horizontalBounds");
    s.mergeFieldSettings.maxDistanceForInteraction = m.Float("maxDistanceForInteraction", 0.f, 100.f);
    s.mergeFieldSettings.charactersLiftingHeight = m.Float("charactersLiftingHeight", 0.f, 100.f);
    m.Done();
    // Without this object the plane's bounds stay unset and the coverage check is skipped.
    if (const Json* plane = top.OptObject("dragPlane")) {
        JsonReader p(*plane, file, "dragPlane");
        s.dragPlaneX = ReadBounds(p, "x");
        s.dragPlaneZ = ReadBounds(p, "z");
        // A unit may be carried anywhere within the bounds: the plane under
        // the pointer must reach that far.
        const auto covers = [&](const char* field, engine::Vec2 area, engine::Vec2 bounds) {
            // The plane must contain the bounds at both ends: -5 to 5 covers -3 to 4, while -2 to
            // 5 fails because it starts above -3. Equal ends pass.
            if (area.x > bounds.x || area.y < bounds.y)
                p.Fail(field, Json::array({area.x, area.y}), "does not cover the carry bounds");
        };
        // Mind the pairing: the vertical bounds run along x and the horizontal ones along z.
        covers("x", *s.dragPlaneX, s.mergeFieldSettings.verticalBounds);
        covers("z", *s.dragPlaneZ, s.mergeFieldSettings.horizontalBounds);
        p.Done();
    }
    top.Done();
    return s;
}

}  // namespace content
