#pragma once
// Sorts one frame's RenderQueue into instanced batches: per shape and, for
// the round shapes, per level of detail, each for the lit pass (inside the
// camera's frustum) and the shadow pass: casters inside the light's box for
// the shadow map, or casters whose shadow falls in view for the ground
// shadows (GroundShadows.h). Ground cover has a batch of its own, highest
// top first, and the ground shadows' casters have theirs: each kind of
// shape's outline (kRoundOutlineBatch and on).
//
// Round shapes come in four levels of detail chosen by how large their
// cross-section shows (in pixels for the lit pass, in shadow-map texels for
// the shadow pass): a software rasteriser shades whole blocks of pixels for
// every tiny triangle, so far and small parts must not be drawn finely.
// Needs a current GL context.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Frustum.h"
#include "engine/render/GroundReceivers.h"
#include "engine/render/InstanceBatch.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/ShadowChanges.h"
#include "engine/render/ShadowMap.h"

namespace engine {

class ShapeBatches {
public:
    static constexpr int kDetailLevels = 4;
    // Segments around the axis at each level, finest first, and the rings
    // from pole to pole (0: about half the segments). The coarsest is for
    // specks (a hand, a badge far off): six sides and a single ring at the
    // equator, within a pixel of round at its size.
    static constexpr std::array<int, kDetailLevels> kSegments = {20, 12, 8, 6};
    static constexpr std::array<int, kDetailLevels> kRings = {0, 0, 0, 2};
    // Cross-section radius (pixels) from which the finest, the middle and
    // the coarse level are drawn in the lit pass; in the shadow map's pass
    // (texels) a soft shadow edge hides much more, so the thresholds are
    // higher there. Below the last, the coarsest.
    static constexpr float kLitFineFrom = 30.f;
    static constexpr float kLitMiddleFrom = 10.f;
    static constexpr float kLitCoarseFrom = 2.5f;
    static constexpr float kShadowFineFrom = 60.f;
    static constexpr float kShadowMiddleFrom = 24.f;
    static constexpr float kShadowCoarseFrom = 4.f;

    struct ViewPass {
        Frustum frustum;
        Vec3 eye{0.f};
        float pixelsPerUnit = 1.f;  // pixels a unit-sized thing spans at distance 1
    };
    struct ShadowPass {
        Frustum box;
        Mat4 viewProj{1.f};
        float texelWorld = 1.f;
        int mapSize = 1;
    };
    // Casters for the ground shadows: those whose shadow on the ground under
    // them can show, out to distance along the view's forward.
    struct GroundPass {
        Vec3 travel{0.f, -1.f, 0.f};  // sunlight's direction, y < 0
        Vec3 forward{0.f, 0.f, -1.f};
        float distance = 0.f;
    };

    ShapeBatches();

    // Fills every batch from items: casters for the shadow map (shadow) or
    // for the ground shadows (ground); with neither, no casters are picked.
    // Returns the shadow-map texels the map's casters can touch.
    ShadowMap::TexelRect Fill(const std::vector<RenderQueue::Item>& items, const ViewPass& view,
                              const ShadowPass* shadow, const GroundPass* ground = nullptr);
    // The last Fill's casters in the order they were picked.
    const std::vector<ShadowChanges::Print>& Casters() const { return casters_; }
    // Drops the casters that touch no texel of area (after Fill, before Upload).
    void KeepCastersInside(const ShadowMap::TexelRect& area);

    // The casters the shadow map was last drawn with, for a frame that holds
    // the map (ShadowHold.h); their prints are ShadowChanges' record of it.
    // KeepShadows keeps this Fill's casters (all of them: before
    // KeepCastersInside) as the map is drawn from them in frame, with the
    // texels they touch; UseKeptShadows (after Fill) casts the kept ones
    // instead, with casters their prints.
    void KeepShadows(std::uint64_t frame, const ShadowMap::TexelRect& touched);
    std::uint64_t KeptFrame() const { return keptFrame_; }
    const ShadowMap::TexelRect& KeptTouched() const { return keptTouched_; }
    void UseKeptShadows(const std::vector<ShadowChanges::Print>& casters);
    void Upload();
    void Draw(InstanceBatch::Pass pass) const;
    // The lit pass in two parts: the ground cover, then everything else.
    void DrawGround() const;
    void DrawAllButGround() const;
    // The ground shadows' casters of one kind, as their outlines.
    enum class CasterKind { Round, Cylinder, Box };
    void DrawCasters(CasterKind kind) const;
    std::size_t Instances(InstanceBatch::Pass pass) const;
    std::size_t Triangles(InstanceBatch::Pass pass) const;

    // The box has one level; the round shapes have kDetailLevels each; then
    // the ground cover's boxes and the ground shadows' outlines (two halves
    // of so many steps): three levels for balls and capsules and for
    // cylinders, picked as the lit shapes' (a 12-, 8- or 6-sided ball), and
    // the box's hexagon.
    static constexpr int kGroundBatch = 1 + 3 * kDetailLevels;
    static constexpr int kOutlineLevels = 3;
    static constexpr std::array<int, kOutlineLevels> kOutlineSegmentsPerEnd = {6, 4, 3};
    static constexpr int kRoundOutlineBatch = kGroundBatch + 1;
    static constexpr int kCylinderOutlineBatch = kRoundOutlineBatch + kOutlineLevels;
    static constexpr int kBoxOutlineBatch = kCylinderOutlineBatch + kOutlineLevels;
    static constexpr int kBatchCount = kBoxOutlineBatch + 1;
    const InstanceBatch& Batch(int index) const { return *batches_[static_cast<std::size_t>(index)]; }
    InstanceBatch& Batch(int index) { return *batches_[static_cast<std::size_t>(index)]; }

private:
    static int Index(int shape, int level);
    static int Level(float size, float fineFrom, float middleFrom, float coarseFrom);
    void AddGroundCaster(const RenderQueue::Item& item, const ViewPass& view, const GroundPass& ground);

    std::array<std::unique_ptr<InstanceBatch>, kBatchCount> batches_;
    std::array<std::vector<ShadowMap::TexelRect>, kBatchCount> casterRects_;  // per batch, in its order
    std::vector<ShadowChanges::Print> casters_;
    GroundReceivers receivers_;
    std::uint64_t keptFrame_ = 0;
    ShadowMap::TexelRect keptTouched_;
    std::array<std::vector<MeshInstance>, kBatchCount> keptInstances_;
    std::array<std::vector<ShadowMap::TexelRect>, kBatchCount> keptRects_;
};

}  // namespace engine
