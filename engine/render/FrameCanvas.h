#pragma once
// The frame kept from one frame to the next, so that a still picture with a
// few moving parts (the lobby: idle units, a pointing hand) redraws only
// around them, from a TileChanges of what the frame's drawers say they draw.
//
// Where the picture is kept:
//  - in the window's back buffer, when a swap leaves it as it was (Mesa's
//    software rasteriser copies the back buffer out on a swap). The first
//    frame is drawn whole and read back before the swap, then read again
//    after it (a band of rows at a time, each band kept as a 64-bit hash of
//    its bytes): the same bands mean the buffer is kept, and nothing needs
//    copying. The check is repeated every kRecheckFrames frames; a failed
//    one redraws that frame whole and moves to:
//  - an offscreen colour and depth target the size of the drawable, copied
//    to the back buffer at the end of every frame (drivers that flip or
//    discard buffers on a swap).
//
// Each frame, in the scene's end-of-frame order:
//   1. OnBeforeRender: a new frame of tiles begins. Drawers that know their
//      content early (the interface) add it now.
//   2. OnRender of the drawers: the first to ask for Resolve ends the
//      contributions; every drawer then draws into the bound target, once
//      per region with the scissor set to it (BindRegion).
//   3. OnAfterRender: the target, if drawn into, is copied to framebuffer 0.
// A frame where nothing changed draws nothing and only copies.
//
// Offscreen, every frame is drawn into the target, even a whole one: drawn
// straight into the window it could round a blend differently by a step,
// and the picture would flicker where the two meet.
//
// The window must be swapped between two frames' drawing (the game's frame
// loop does); Invalidate before drawing a frame again without a swap.
//
// Contract: add it to the scene before the drawers, with the GL context
// current; it frees its GL objects in its destructor. SetSize before each
// frame (the drawable size). Without a canvas in the scene the drawers draw
// the whole frame into framebuffer 0 as before.
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/TileChanges.h"

namespace engine {

class FrameCanvas : public EngineSystem {
public:
    static constexpr int kRecheckFrames = 600;
    enum class Keeping { Unknown, BackBuffer, Offscreen };

    FrameCanvas() = default;
    ~FrameCanvas() override;
    FrameCanvas(const FrameCanvas&) = delete;
    FrameCanvas& operator=(const FrameCanvas&) = delete;

    void SetSize(int width, int height);
    // The next frame is drawn whole (a screenshot, a lost context).
    void Invalidate() { changes_.Invalidate(); }

    void OnBeforeRender(Scene&) override;
    void OnAfterRender(Scene&) override;

    TileChanges& Changes() { return changes_; }
    // Ends the frame's contributions (once; later calls return the same) and
    // binds where this frame is drawn. Empty regions: draw nothing.
    const TileChanges::Result& Resolve();
    // Binds the frame's framebuffer and scissors to region i of Resolve's
    // regions (GL's bottom-left origin).
    void BindRegion(std::size_t i) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    Keeping Kept() const { return keeping_; }
    // Tests: never trust the back buffer (as on a driver that discards it).
    void ForceOffscreen() { keeping_ = Keeping::Offscreen, forcedOffscreen_ = true; }
    // What the last frames did, for the state dump and the benchmarks.
    struct Stats {
        long long frames = 0, full = 0, partial = 0, unchanged = 0;
        long long lastPixels = 0;  // pixels redrawn in the last frame
    };
    const Stats& GetStats() const { return stats_; }

private:
    bool EnsureTarget();
    void ReleaseTarget();
    // The back buffer read a band of rows at a time, each band's bytes
    // hashed: the check compares these and never holds a whole frame.
    std::vector<std::uint64_t> BandHashes() const;
    void FinishCheck();
    // Drawing goes straight into the window: its back buffer keeps the
    // picture (or may), or the offscreen target could not be made.
    bool Direct() const { return keeping_ != Keeping::Offscreen || !framebuffer_; }

    TileChanges changes_;
    TileChanges::Result result_;
    bool resolved_ = false;
    bool targetValid_ = false;  // the target holds the last frame
    int width_ = 0, height_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    bool failed_ = false;
    Keeping keeping_ = Keeping::Unknown;
    bool forcedOffscreen_ = false;
    int framesToCheck_ = 0;                  // frames until the back buffer is checked again
    std::vector<std::uint64_t> beforeSwap_;  // the back buffer's band hashes at a check
    int checkWidth_ = 0, checkHeight_ = 0;
    Stats stats_;
};

}  // namespace engine
