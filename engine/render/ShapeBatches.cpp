/*
 * Sorts the render queue's items into instance batches by shape and level of detail, with separate
 * lit and shadow lists, and draws those lists. Fill rebuilds the lists from the view, the shadow
 * map's box and the ground shadows' reach. The shadow lists can then be stored, replaced by stored
 * ones or thinned to one area of the map. Upload comes after those changes and before the draw
 * calls. casterRects_ runs parallel to the shadow lists of the mapped casters, so the two must
 * change together.
 */
#include "engine/render/ShapeBatches.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshLook.h"
#include "engine/render/ShadowHold.h"
#include "engine/render/TileChanges.h"

namespace engine {

namespace {
// Texels around a caster's bounding circle that still count as touched (the
// depth offset's slope and rounding).
constexpr float kCasterMarginTexels = 2.f;

// Texels from min to max; casters reaching past the map (or a degenerate
// fit) stop at its edges.
ShadowMap::TexelRect TexelsOf(Vec2 min, Vec2 max, float mapSize) {
    // Rounding outward keeps partly covered texels: 10.3 to 20.2 becomes [10, 21). A span wholly
    // off the map clamps to one edge and comes out empty.
    min = glm::clamp(glm::floor(min), Vec2(0.f), Vec2(mapSize));
    max = glm::clamp(glm::ceil(max), Vec2(0.f), Vec2(mapSize));
    return {static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(max.x),
            static_cast<int>(max.y)};
}

// The instance moved by a lift (the lit pass draws lifted shapes there).
MeshInstance Lifted(const MeshInstance& m, const Vec3& lift) {
    MeshInstance out = m;
    out.row0.w += lift.x;
    out.row1.w += lift.y;
    out.row2.w += lift.z;
    return out;
}
}  // namespace

ShapeBatches::ShapeBatches() {
    // A box has no round detail, so it takes one batch at index 0; the three other shapes take
    // kDetailLevels batches each, in the order Index computes.
    batches_[0] = std::make_unique<InstanceBatch>(PrimitiveMesh::Build(MeshLook::Shape::Box, kSegments[0]));
    for (int shape = 1; shape < 4; ++shape)
        for (int level = 0; level < kDetailLevels; ++level)
            batches_[Index(shape, level)] = std::make_unique<InstanceBatch>(
                PrimitiveMesh::Build(static_cast<MeshLook::Shape>(shape), kSegments[level], kRings[level]));
    // Ground cover has its own box batch so that it can be sorted by height and drawn apart from
    // the rest.
    batches_[kGroundBatch] =
        std::make_unique<InstanceBatch>(PrimitiveMesh::Build(MeshLook::Shape::Box, kSegments[0]));
    // Both kinds use the same outline mesh but separate batches, because DrawCasters draws one
    // kind at a time.
    for (int level = 0; level < kOutlineLevels; ++level)
        for (const int first : {kRoundOutlineBatch, kCylinderOutlineBatch})
            batches_[static_cast<std::size_t>(first + level)] =
                std::make_unique<InstanceBatch>(PrimitiveMesh::Outline(kOutlineSegmentsPerEnd[level]));
    // The hexagon: three corners a half.
    batches_[kBoxOutlineBatch] = std::make_unique<InstanceBatch>(PrimitiveMesh::Outline(2));
}

int ShapeBatches::Index(int shape, int level) {
    // With four levels, shape 2 at level 1 gives 1 + 1 * 4 + 1 = 6. Shapes above 3 share the
    // batches of shape 3, and level is ignored for boxes.
    return shape <= 0 ? 0 : 1 + (std::min(shape, 3) - 1) * kDetailLevels + level;
}

// The thresholds must fall from fine to coarse, since the first one reached decides; 0 is the
// finest level and 3 the coarsest.
int ShapeBatches::Level(float size, float fineFrom, float middleFrom, float coarseFrom) {
    return size >= fineFrom ? 0 : size >= middleFrom ? 1 : size >= coarseFrom ? 2 : 3;
}

ShadowMap::TexelRect ShapeBatches::Fill(const std::vector<RenderQueue::Item>& items, const ViewPass& view,
                                        const ShadowPass* shadow, const GroundPass* ground) {
    for (auto& b : batches_) b->Clear();
    for (auto& r : casterRects_) r.clear();
    casters_.clear();
    receivers_.Clear();
    // Receivers are gathered in a pass of their own because a caster may come before its ground in
    // the queue, and its height lookup needs them all.
    if (ground)
        for (const RenderQueue::Item& item : items)
            if (item.ground) receivers_.Add(item.instance);
    const float mapSize = shadow ? static_cast<float>(shadow->mapSize) : 0.f;
    ShadowMap::TexelRect touched;
    for (const RenderQueue::Item& item : items) {
        const Vec3 centre = item.instance.Centre();
        // Only the lit copy is lifted. Both kinds of shadow use the instance where it stands, so
        // lifting a shape does not move its shadow.
        const MeshInstance lit = Lifted(item.instance, item.lift);
        if (view.frustum.Overlaps(lit.Centre(), item.radius)) {
            // The floor keeps the division below finite when the eye is at the shape's centre.
            const float distance = std::max(glm::length(lit.Centre() - view.eye), 1e-3f);
            const int level = Level(item.roundRadius * view.pixelsPerUnit / distance, kLitFineFrom,
                                    kLitMiddleFrom, kLitCoarseFrom);
            batches_[item.ground ? kGroundBatch : Index(item.shape, level)]->Add(InstanceBatch::kLit, lit);
        }
        if (ground && item.castsShadow) AddGroundCaster(item, view, *ground);
        if (shadow && item.castsShadow && shadow->box.Overlaps(centre, item.radius)) {
            const int level = Level(item.roundRadius / shadow->texelWorld, kShadowFineFrom, kShadowMiddleFrom,
                                    kShadowCoarseFrom);
            const int batch = Index(item.shape, level);
            batches_[batch]->Add(InstanceBatch::kShadow, item.instance);
            const ShadowChanges::Place place = PlaceInMap(item.instance, shadow->viewProj, shadow->mapSize);
            const Vec2 texel = place.centre;
            // World radius to texels: radius 0.5 at 0.05 units a texel is 10, and 12 with the
            // margin.
            const float reach = item.radius / shadow->texelWorld + kCasterMarginTexels;
            const ShadowMap::TexelRect rect = TexelsOf(texel - reach, texel + reach, mapSize);
            touched = ShadowMap::TexelRect::Union(touched, rect);
            // Pushed once for each shadow instance added above, so rect i belongs to instance i of
            // this batch; KeepCastersInside relies on that.
            casterRects_[static_cast<std::size_t>(batch)].push_back(rect);
            casters_.push_back(
                {HashBytes(&item.instance, sizeof item.instance, static_cast<std::uint64_t>(batch) + 1u),
                 rect, place});
        }
    }
    // Ground cover from the highest top down: where a slab lies on the road
    // (the battle place, the board and its cells), the road under it then
    // fails the depth test before it is shaded instead of being shaded and
    // covered. Ground cover at one height keeps its order.
    batches_[kGroundBatch]->Order(InstanceBatch::kLit, [](const MeshInstance& a, const MeshInstance& b) {
        return BoundsOf(a).max.y > BoundsOf(b).max.y;
    });
    return touched;
}

void ShapeBatches::AddGroundCaster(const RenderQueue::Item& item, const ViewPass& view,
                                   const GroundPass& ground) {
    const float height = receivers_.HeightUnder(BoundsOf(item.instance));
    // The caster's bounding sphere pressed onto its ground: its centre slides
    // down the light, and it stretches by at most 1 / |travel.y|.
    const Vec3 centre = item.instance.Centre();
    // travel.y must be negative, light going down. From y 3 to ground at 1 with travel (0.6, -0.8,
    // 0), the centre slides 2.5 along the light, 1.5 in x and 2 down; a radius of 1 gives a reach
    // of 1.25.
    const Vec3 onGround = centre - ground.travel * ((centre.y - height) / ground.travel.y);
    const float reach = item.radius / -ground.travel.y;
    // Depth along the view direction, with reach added so that a shadow partly within the distance
    // is kept.
    if (glm::dot(onGround - view.eye, ground.forward) > ground.distance + reach) return;
    if (!view.frustum.Overlaps(onGround, reach)) return;
    MeshInstance caster = item.instance;
    // The shadow programs read the ground's height here; casters need no colour.
    caster.colour = Vec4(height, 0.f, 0.f, 0.f);
    // Round shapes in as much detail as they would show at their shadow.
    const float size =
        item.roundRadius * view.pixelsPerUnit / std::max(glm::length(onGround - view.eye), 1e-3f);
    // Outlines have one level fewer at the fine end: levels 0 and 1 both give 0, 2 gives 1 and 3
    // gives 2.
    const int level = std::max(Level(size, kLitFineFrom, kLitMiddleFrom, kLitCoarseFrom) - 1, 0);
    // Shapes other than cylinders and boxes stay in the round batches.
    int batch = kRoundOutlineBatch + level;
    if (item.shape == static_cast<int>(MeshLook::Shape::Cylinder))
        batch = kCylinderOutlineBatch + level;
    else if (item.shape == static_cast<int>(MeshLook::Shape::Box))
        batch = kBoxOutlineBatch;
    batches_[static_cast<std::size_t>(batch)]->Add(InstanceBatch::kShadow, caster);
}

// Thins the shadow lists to the casters whose rects overlap the area being redrawn. casterRects_
// is not thinned with them, so the indices match only once after Fill or UseKeptShadows.
void ShapeBatches::KeepCastersInside(const ShadowMap::TexelRect& area) {
    for (std::size_t b = 0; b < batches_.size(); ++b) {
        const auto& rects = casterRects_[b];
        batches_[b]->Filter(InstanceBatch::kShadow, [&](std::size_t i) {
            // Ground casters are added without a rect, so they are dropped here.
            if (i >= rects.size()) return false;
            return rects[i].Overlaps(area);
        });
    }
}

// Copies the shadow lists with their rects, for UseKeptShadows to put back. Call it before
// KeepCastersInside, or only the thinned lists would be stored.
void ShapeBatches::KeepShadows(std::uint64_t frame, const ShadowMap::TexelRect& touched) {
    for (std::size_t b = 0; b < batches_.size(); ++b) {
        keptInstances_[b] = batches_[b]->Instances(InstanceBatch::kShadow);
        keptRects_[b] = casterRects_[b];
    }
    keptFrame_ = frame;
    keptTouched_ = touched;
}

// Replaces the shadow lists that Fill made and leaves the lit ones as they are. The casters passed
// in must be the prints belonging to the stored lists, so that casters_ describes the same
// shadows.
void ShapeBatches::UseKeptShadows(const std::vector<ShadowChanges::Print>& casters) {
    for (std::size_t b = 0; b < batches_.size(); ++b) {
        batches_[b]->Assign(InstanceBatch::kShadow, keptInstances_[b]);
        casterRects_[b] = keptRects_[b];
    }
    casters_ = casters;
}

void ShapeBatches::Upload() {
    for (auto& b : batches_) b->Upload();
}

void ShapeBatches::Draw(InstanceBatch::Pass pass) const {
    for (const auto& b : batches_) b->Draw(pass);
}

void ShapeBatches::DrawGround() const {
    batches_[kGroundBatch]->Draw(InstanceBatch::kLit);
}

void ShapeBatches::DrawAllButGround() const {
    for (int b = 0; b < kBatchCount; ++b)
        if (b != kGroundBatch) batches_[static_cast<std::size_t>(b)]->Draw(InstanceBatch::kLit);
}

// Draws one kind of ground shadow caster, so the caller can set that kind's program first. Boxes
// have a single outline batch; the other kinds go through their levels.
void ShapeBatches::DrawCasters(CasterKind kind) const {
    if (kind == CasterKind::Box) {
        batches_[kBoxOutlineBatch]->Draw(InstanceBatch::kShadow);
        return;
    }
    const int first = kind == CasterKind::Round ? kRoundOutlineBatch : kCylinderOutlineBatch;
    for (int level = 0; level < kOutlineLevels; ++level)
        batches_[static_cast<std::size_t>(first + level)]->Draw(InstanceBatch::kShadow);
}

std::size_t ShapeBatches::Instances(InstanceBatch::Pass pass) const {
    std::size_t n = 0;
    for (const auto& b : batches_) n += b->Count(pass);
    return n;
}

// Counts what the lists hold at the time of the call, so shadow casters removed by
// KeepCastersInside are left out.
std::size_t ShapeBatches::Triangles(InstanceBatch::Pass pass) const {
    std::size_t n = 0;
    for (const auto& b : batches_) n += b->Count(pass) * b->TriangleCount();
    return n;
}

}  // namespace engine
