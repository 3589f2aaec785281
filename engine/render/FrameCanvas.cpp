/*
 * Decides each frame which parts of the picture must be drawn again and where they are drawn.
 * OnBeforeRender settles any pending back buffer check and starts a new set of changes, Resolve
 * turns these into regions, BindRegion points GL at one of them, and OnAfterRender either samples
 * the back buffer or copies the offscreen target to the window. keeping_ steers all of this:
 * Unknown forces whole frames until a check has passed or failed. The check spans a swap, so its
 * hashes wait in beforeSwap_ from one frame's end to the next one's start.
 */
#include "engine/render/FrameCanvas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

FrameCanvas::~FrameCanvas() {
    ReleaseTarget();
}

void FrameCanvas::SetSize(int width, int height) {
    // Negative sizes become 0, the one value the later code tests for as "nothing to draw".
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
}

void FrameCanvas::ReleaseTarget() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second call harmless, and Direct() reads framebuffer_ 0 as "no target".
    framebuffer_ = colour_ = depth_ = 0;
    targetWidth_ = targetHeight_ = 0;
    targetValid_ = false;
}

bool FrameCanvas::EnsureTarget() {
    // A failed attempt is final: no later frame or size tries again.
    if (failed_) return false;
    if (framebuffer_ && targetWidth_ == width_ && targetHeight_ == height_) return true;
    ReleaseTarget();
    if (width_ == 0 || height_ == 0) return false;
    // The window's own format, so that drawing here blends and rounds as
    // drawing there would.
    GLint alphaBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // (OpenGL ES names the window's colour buffer GL_BACK.)
    const GLenum back = ShaderProgram::ContextDialect() == ShaderDialect::Es300 ? GL_BACK : GL_BACK_LEFT;
    // Asks about framebuffer 0, which is why it is bound first.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                          &alphaBits);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    // Without alpha bits in the window, RGB8 makes blending read destination alpha as 1, just as
    // the window does.
    glRenderbufferStorage(GL_RENDERBUFFER, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, width_, height_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Drawing then goes to the screen whole every frame, as without a canvas.
        log::Warning("frame canvas: offscreen target incomplete (status " + std::to_string(status) +
                     "), every frame is drawn whole");
        ReleaseTarget();
        failed_ = true;
        return false;
    }
    // Recorded only for a complete target, so that the size test above can reuse it. The contents
    // stay invalid until a frame has been finished in it.
    targetWidth_ = width_;
    targetHeight_ = height_;
    return true;
}

std::vector<std::uint64_t> FrameCanvas::BandHashes() const {
    constexpr int kBandRows = 32;
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    std::vector<unsigned char> band(rowBytes * kBandRows);
    std::vector<std::uint64_t> hashes;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows must follow each other without padding, as rowBytes assumes. An alignment of 8 left set
    // elsewhere would pad odd widths.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int y = 0; y < height_; y += kBandRows) {
        // The last band may be shorter: 1000 rows give 31 bands of 32 and one of 8, and only those
        // 8 rows are hashed.
        const int rows = std::min(kBandRows, height_ - y);
        glReadPixels(0, y, width_, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
        hashes.push_back(HashBytes(band.data(), rowBytes * static_cast<std::size_t>(rows)));
    }
    return hashes;
}

void FrameCanvas::FinishCheck() {
    if (beforeSwap_.empty()) return;
    // Sizes are compared first, so a resize since the sample fails the check without reading any
    // pixels.
    const bool same = checkWidth_ == width_ && checkHeight_ == height_ && BandHashes() == beforeSwap_;
    beforeSwap_.clear();
    beforeSwap_.shrink_to_fit();
    if (same) {
        keeping_ = Keeping::BackBuffer;
        framesToCheck_ = kRecheckFrames;
        return;
    }
    // What is on screen now is not what was drawn: draw it all again, and
    // keep the picture offscreen from here on.
    if (keeping_ == Keeping::BackBuffer)
        log::Info("frame canvas: the back buffer is not kept across swaps, drawing offscreen");
    keeping_ = Keeping::Offscreen;
    changes_.Invalidate();
}

void FrameCanvas::OnBeforeRender(Scene&) {
    // Must come before any drawing of this frame, while the back buffer still shows what the swap
    // left.
    FinishCheck();
    changes_.Begin(width_, height_);
    resolved_ = false;
}

const TileChanges::Result& FrameCanvas::Resolve() {
    if (resolved_) return result_;
    resolved_ = true;
    result_ = changes_.Resolve();
    // Until the back buffer is known to be kept, and while the offscreen
    // target is missing or stale, every frame is drawn whole.
    const bool whole = keeping_ == Keeping::Unknown ||
                       (keeping_ == Keeping::Offscreen && (!EnsureTarget() || !targetValid_));
    // EnsureTarget runs before targetValid_ is read, and that order matters: after a resize it
    // rebuilds the target and clears the flag, which makes this frame whole.
    if (whole && width_ > 0 && height_ > 0) {
        result_.full = true;
        result_.regions.assign(1, {0, 0, width_, height_});
    }
    ++stats_.frames;
    stats_.lastPixels = 0;
    for (const PixelRect& r : result_.regions) stats_.lastPixels += r.Area();
    if (result_.regions.empty())
        ++stats_.unchanged;
    else if (result_.full)
        ++stats_.full;
    else
        ++stats_.partial;
    return result_;
}

void FrameCanvas::BindRegion(std::size_t i) const {
    glBindFramebuffer(GL_FRAMEBUFFER, Direct() ? 0u : framebuffer_);
    glViewport(0, 0, width_, height_);
    // An index past the end still binds the framebuffer and viewport, but leaves the scissor as it
    // was.
    if (i >= result_.regions.size()) return;
    const PixelRect& r = result_.regions[i];
    glEnable(GL_SCISSOR_TEST);
    // Regions count rows from the top and GL from the bottom: in a frame 960 high, rows 100 to 164
    // become y 796 with height 64.
    glScissor(r.x0, height_ - r.y1, r.x1 - r.x0, r.y1 - r.y0);
}

void FrameCanvas::OnAfterRender(Scene&) {
    // Covers a frame in which no drawer asked, so that the regions and statistics are settled
    // anyway.
    Resolve();
    // The scissor would also clip the blit below, and only the last region would reach the window.
    glDisable(GL_SCISSOR_TEST);
    // framesToCheck_ starts at 0, so the first frame with a size is sampled. A passed check sets
    // it to 600, and the 600th frame counted from there is sampled next.
    if (keeping_ != Keeping::Offscreen) {
        // Read what is about to be shown; the next frame compares.
        if (--framesToCheck_ <= 0 && width_ > 0 && height_ > 0 && !forcedOffscreen_) {
            beforeSwap_ = BandHashes();
            checkWidth_ = width_;
            checkHeight_ = height_;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // Offscreen was wanted but there is no target, so the frame is already in the window and needs
    // no copy.
    if (Direct()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // From now on the target holds a finished picture, and the next frame may redraw just its
    // changed regions.
    targetValid_ = true;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
