/*
 * Creates a depth texture with its framebuffer and brackets the passes that write into it. dirty_
 * links one pass to the next: it bounds the texels that may hold caster depths, and outside it the
 * map still has the cleared depth of 1. BeginWrite clears from that record and updates it. Create
 * must have succeeded first, and EndWrite must follow each BeginWrite, or the scissor would clip
 * later drawing and clears.
 */
#include "engine/render/ShadowMap.h"

#include <algorithm>

#include "engine/render/GlApi.h"

namespace engine {

namespace {
void Scissor(const ShadowMap::TexelRect& r) {
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}
}  // namespace

ShadowMap::TexelRect ShadowMap::TexelRect::Union(const TexelRect& a, const TexelRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

ShadowMap::TexelRect ShadowMap::TexelRect::Intersection(const TexelRect& a, const TexelRect& b) {
    // Rectangles that don't meet give x0 >= x1 or y0 >= y1, which Empty() reports, so callers test
    // that before using the sides.
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

ShadowMap::~ShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowMap::Create(int size, std::string* error) {
    // At least 4, so that Inner() keeps a 2 x 2 area, [1, 3) each way, inside the border ring.
    size_ = std::max(size, 4);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // 16 bits: half the memory of a float map (2 MiB at 1024), and over the
    // fitted depth range the filtered shadow edges look the same (a few
    // dozen edge pixels a screen land a shade apart).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size_, size_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has no colour attachment, so colour drawing and reading are turned off for
    // it to count as complete on desktop GL.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // The one full clear: from here on only touched texels are cleared.
        glDisable(GL_SCISSOR_TEST);
        // glClear obeys both the scissor and the depth mask, so either one left over from earlier
        // drawing could leave texels uncleared.
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "shadow map framebuffer incomplete (status " + std::to_string(status) + ")";
        // The texture and framebuffer names stay set on failure; the destructor deletes them.
        return false;
    }
    dirty_ = {};
    return true;
}

void ShadowMap::BeginWrite(const TexelRect& casters, const TexelRect* only) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glEnable(GL_SCISSOR_TEST);
    const TexelRect drawn = TexelRect::Intersection(casters, Inner());
    if (only) {
        const TexelRect area = TexelRect::Intersection(*only, Inner());
        if (!area.Empty()) {
            Scissor(area);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // Depths outside the area stay in the map, so dirty_ grows here instead of being replaced.
        NoteCasters(casters);
        // A scissor of no width or height lets no texel through, so an empty area draws nothing.
        Scissor(area.Empty() ? TexelRect{1, 1, 1, 1} : area);
        return;
    }
    // With dirty_ [10, 20) and drawn [15, 30) along x, [10, 30) is cleared and dirty_ becomes [15,
    // 30): the old depths are gone, so only this pass's casters count.
    const TexelRect stale = TexelRect::Union(dirty_, drawn);
    if (!stale.Empty()) {
        Scissor(stale);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    dirty_ = drawn.Empty() ? TexelRect{} : drawn;
    Scissor(drawn.Empty() ? TexelRect{1, 1, 1, 1} : drawn);
}

void ShadowMap::NoteCasters(const TexelRect& casters) {
    dirty_ = TexelRect::Union(dirty_, TexelRect::Intersection(casters, Inner()));
}

// Only the scissor is undone. The map's framebuffer and viewport stay set, so the next pass must
// set its own.
void ShadowMap::EndWrite() const {
    glDisable(GL_SCISSOR_TEST);
}

void ShadowMap::BindTexture(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace engine
