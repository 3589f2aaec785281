#pragma once
// The sun's depth map: a square depth texture with hardware depth comparison
// (a shadow sampler with linear filtering compares four texels at once) and
// the framebuffer that renders into it. Needs a current GL context.
//
// Only the texels that casters touch are cleared each frame (those of this
// frame and of the last one), or fewer when the caller knows which casters
// changed: a software renderer pays for every texel of a full clear, and
// casters cover a small part of the map. The outermost ring
// of texels is never drawn, so it stays clear and lookups clamped to the
// edge read as lit.
#include <string>

namespace engine {

class ShadowMap {
public:
    // Texels [x0, x1) x [y0, y1); empty when x0 >= x1 or y0 >= y1.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
        bool Overlaps(const TexelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
        // The box around both (an empty one adds nothing).
        static TexelRect Union(const TexelRect& a, const TexelRect& b);
        static TexelRect Intersection(const TexelRect& a, const TexelRect& b);
    };

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // False with *error when the driver refuses the depth framebuffer.
    bool Create(int size, std::string* error);
    int Size() const { return size_; }
    // Binds the map's framebuffer and viewport, clears what the last frame
    // and this one's casters (within `casters`) touch, and limits drawing to
    // casters inside the border. With `only` (see ShadowChanges), the rest of
    // the map keeps its depths: only those texels are cleared and drawn.
    void BeginWrite(const TexelRect& casters, const TexelRect* only = nullptr);
    void EndWrite() const;
    // The casters' texels (within the border) count as holding depths until
    // the next whole clear; BeginWrite notes them, and so must a frame that
    // draws nothing into the map because nothing in it changed.
    void NoteCasters(const TexelRect& casters);
    void BindTexture(int unit) const;

private:
    TexelRect Inner() const { return {1, 1, size_ - 1, size_ - 1}; }

    unsigned texture_ = 0;
    unsigned framebuffer_ = 0;
    int size_ = 0;
    TexelRect dirty_;  // what holds depths from casters since the last whole clear
};

}  // namespace engine
