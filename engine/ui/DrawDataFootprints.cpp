/*
 * Maps one frame's ImGui triangles to pixel rectangles, reports them with content hashes, and
 * later redraws just the triangles near a given region. Add walks the draw lists and leaves a
 * rectangle per triangle in triangleRects_. DrawInside looks those up by list and triangle number,
 * so it needs Covers to hold for the same draw data first. It swaps shortened index buffers into
 * the lists for the length of one render call and then restores them, so it can be called once per
 * region.
 */
#include "engine/ui/DrawDataFootprints.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {
// A vertex folded into a running hash, word by word (cheaper than a general
// byte hash for the thousands of interface vertices of a frame).
std::uint64_t FoldVertex(std::uint64_t h, const ImDrawVert& v) {
    std::uint32_t w[5];
    static_assert(sizeof(ImDrawVert) == sizeof w, "pos, uv and colour, packed");
    // Copies the raw bits, so any difference in position, uv or colour changes the hash, however
    // small.
    std::memcpy(w, &v, sizeof w);
    for (const std::uint32_t x : w) h = (h ^ x) * 0x100000001B3ull;
    return h;
}

// Neighbouring triangles of one command (a glyph's or a rounded rect's
// quads) go to the tiles as one footprint while it stays this small.
constexpr int kRunTriangles = 8;
// In pixels, measured before clipping. The limit only stops a run from growing: a single triangle
// larger than this still goes out as a run of its own.
constexpr float kRunSide = 48.f;
}  // namespace

void DrawDataFootprints::Add(const ImDrawData& frame, TileChanges& changes) {
    // Emptied before the early return, so after a frame known whole Covers answers false instead
    // of matching an older frame's rectangles.
    triangleRects_.clear();
    if (changes.KnownWhole()) return;
    const ImDrawData* data = &frame;
    triangleRects_.resize(static_cast<std::size_t>(data->CmdListsCount));
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        std::vector<PixelRect>& rects = triangleRects_[static_cast<std::size_t>(l)];
        rects.assign(static_cast<std::size_t>(list->IdxBuffer.Size / 3), PixelRect{});
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // A callback draws who knows what, anywhere.
            if (cmd.UserCallback) changes.AddGlobal(HashCombine(reinterpret_cast<std::uintptr_t>(&cmd), 1u));
            // Each run's hash starts from clip and texture, so the same triangles under another
            // clip or texture count as a change.
            const std::uint64_t base = HashCombine(HashBytes(&cmd.ClipRect, sizeof cmd.ClipRect),
                                                   reinterpret_cast<std::uintptr_t>(cmd.TextureId));
            const ImVec4& clip = cmd.ClipRect;
            // The run of triangles gathered so far: [runStart, t).
            std::size_t runStart = cmd.IdxOffset / 3;
            float rx0 = 0.f, ry0 = 0.f, rx1 = 0.f, ry1 = 0.f;
            std::uint64_t h = base;
            auto flush = [&](std::size_t end) {
                if (end == runStart) return;
                // Cut to the clip, rounded outwards and widened by one pixel: a run from x = 10.4
                // to 20.2 inside a wide clip gives 9 to 22.
                const PixelRect rect{static_cast<int>(std::floor(std::max(rx0, clip.x))) - 1,
                                     static_cast<int>(std::floor(std::max(ry0, clip.y))) - 1,
                                     static_cast<int>(std::ceil(std::min(rx1, clip.z))) + 1,
                                     static_cast<int>(std::ceil(std::min(ry1, clip.w))) + 1};
                // Every triangle of a run gets the run's whole rectangle, so DrawInside keeps or
                // drops the run as one.
                for (std::size_t t = runStart; t < end && t < rects.size(); ++t) rects[t] = rect;
                changes.Add(rect, HashCombine(h, end - runStart));
                runStart = end;
                h = base;
            };
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
                std::uint64_t th = 0xCBF29CE484222325ull;
                for (unsigned k = 0; k < 3; ++k) {
                    // Indices count from the command's VtxOffset, not from the start of the vertex
                    // buffer.
                    const ImDrawVert& v = list->VtxBuffer[static_cast<int>(
                        cmd.VtxOffset + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)])];
                    x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
                    y0 = std::min(y0, v.pos.y), y1 = std::max(y1, v.pos.y);
                    th = FoldVertex(th, v);
                }
                const std::size_t t = (cmd.IdxOffset + i) / 3;
                if (t > runStart) {
                    const float ux0 = std::min(rx0, x0), uy0 = std::min(ry0, y0);
                    const float ux1 = std::max(rx1, x1), uy1 = std::max(ry1, y1);
                    // Tested before the triangle joins. A run begun at 0 is closed when t reaches
                    // 8, and one spanning x = 0 to 40 is closed by a triangle reaching 52, as 52
                    // exceeds 48.
                    if (t - runStart >= kRunTriangles || ux1 - ux0 > kRunSide || uy1 - uy0 > kRunSide) {
                        flush(t);
                    } else {
                        rx0 = ux0, ry0 = uy0, rx1 = ux1, ry1 = uy1;
                    }
                }
                // True for the command's first triangle and right after a flush, which moves
                // runStart up to t; the box then starts afresh.
                if (t == runStart) rx0 = x0, ry0 = y0, rx1 = x1, ry1 = y1;
                // Must follow the flush above, which hashes the old run and resets h; earlier,
                // this triangle would be counted in the run it did not join.
                h = HashCombine(h, th);
            }
            // Closes the last run, so no run crosses into the next command with its own clip and
            // texture.
            flush((cmd.IdxOffset + cmd.ElemCount) / 3);
        }
    }
}

bool DrawDataFootprints::Covers(const ImDrawData& data) const {
    // False after Clear, and also for a frame without lists.
    return triangleRects_.size() == static_cast<std::size_t>(data.CmdListsCount) && data.CmdListsCount > 0;
}

void DrawDataFootprints::Clear() {
    triangleRects_.clear();
}

void DrawDataFootprints::DrawInside(ImDrawData& data, const PixelRect& region,
                                    const std::function<void(ImDrawData&)>& render) {
    // Only the triangles that reach into the region, each command clipped
    // to it; the frame's own lists are put back afterwards.
    struct Saved {
        ImVec4 clip;
        unsigned offset, count;
    };
    // One flat array over all lists and commands; the restoring loop walks them in the same order
    // with c.
    std::vector<Saved> saved;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        ImDrawList* list = data.CmdLists[l];
        const std::vector<PixelRect>& rects = triangleRects_[static_cast<std::size_t>(l)];
        ImVector<ImDrawIdx> kept;
        kept.reserve(list->IdxBuffer.Size);
        for (ImDrawCmd& cmd : list->CmdBuffer) {
            saved.push_back({cmd.ClipRect, cmd.IdxOffset, cmd.ElemCount});
            const unsigned first = static_cast<unsigned>(kept.Size);
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                const std::size_t t = (cmd.IdxOffset + i) / 3;
                // A triangle without a recorded rectangle is treated as filling the region, so it
                // is drawn rather than lost.
                const PixelRect& r = t < rects.size() ? rects[t] : region;
                if (!r.Overlaps(region)) continue;
                for (unsigned k = 0; k < 3; ++k)
                    kept.push_back(list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)]);
            }
            // Offsets now count within kept: if the first command keeps two triangles, the second
            // starts at index 6. Vertices stay in place, so VtxOffset still holds.
            cmd.IdxOffset = first;
            cmd.ElemCount = static_cast<unsigned>(kept.Size) - first;
            const ImVec4 o = cmd.ClipRect;
            cmd.ClipRect = {
                std::max(o.x, static_cast<float>(region.x0)), std::max(o.y, static_cast<float>(region.y0)),
                std::min(o.z, static_cast<float>(region.x1)), std::min(o.w, static_cast<float>(region.y1))};
        }
        // After the swap kept holds the frame's own indices, so keptIndices_ stores the originals,
        // one entry per list.
        list->IdxBuffer.swap(kept);
        keptIndices_.push_back(std::move(kept));
    }
    render(data);
    std::size_t c = 0;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        ImDrawList* list = data.CmdLists[l];
        list->IdxBuffer.swap(keptIndices_[static_cast<std::size_t>(l)]);
        for (ImDrawCmd& cmd : list->CmdBuffer) {
            cmd.ClipRect = saved[c].clip;
            cmd.IdxOffset = saved[c].offset;
            cmd.ElemCount = saved[c].count;
            ++c;
        }
    }
    // The entries are appended and looked up by list number, so the next call must find this
    // empty.
    keptIndices_.clear();
}

}  // namespace engine
