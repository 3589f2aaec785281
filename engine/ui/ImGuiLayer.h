#pragma once
// Dear ImGui on the game window: the context, the SDL2 and OpenGL 3 backends,
// the interface font and the game's style. There is one at a time (ImGui's
// context is global). Create it after the Window and destroy it before the
// Window, with the window's GL context current.
//
// Coordinates: a frame is laid out in pixels of the drawable (the rendered
// frame), origin top left, y down — ImGui's convention. The engine's screen
// coordinates have their origin at the bottom left; ToImGui converts.
//
// The layer takes no part in the game's input: clicks come from
// engine::Input through UIPointer. Window events are still handed to ImGui
// (HandleEvent, as Window::Pump's observer) so that its focus, mouse and
// keyboard state stay right for anything drawn with ImGui widgets.
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include "engine/core/Math.h"
#include "engine/render/TileChanges.h"
#include "engine/ui/DrawDataFootprints.h"

union SDL_Event;

namespace engine {

class FrameCanvas;
class InterfaceFonts;
class Window;

class ImGuiLayer {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Pixel sizes the font is rasterised at; text is drawn from the closest
    // one at or above the wanted size, scaled down.
    static constexpr float kFontSizes[] = {24.f, 48.f, 96.f};

    // The interface font's atlas at kFontSizes, built on a thread of its own:
    // start it before the window is made, hand it to Create. No ImGui
    // context may be created while it runs.
    static std::future<std::unique_ptr<InterfaceFonts>> StartFonts(
        const std::string& fontPath = kDefaultFontPath);

    // Null with *error set when ImGui cannot start on this window (or another
    // layer is alive). A missing font file is not fatal: ImGui's own font is
    // used and a warning logged.
    static std::unique_ptr<ImGuiLayer> Create(Window& window, std::string* error,
                                              const std::string& fontPath = kDefaultFontPath);
    // The same with the fonts already built (null: ImGui's own font).
    static std::unique_ptr<ImGuiLayer> Create(Window& window, std::string* error,
                                              std::unique_ptr<InterfaceFonts> fonts);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // One raw window event (pass this to Window::Pump as its observer).
    void HandleEvent(const SDL_Event& event);

    // Starts an ImGui frame the size of the drawable. False (and no frame)
    // while the drawable is empty, e.g. minimised. Drawing happens between
    // BeginFrame and EndFrame; UIRenderer does both inside its OnRender.
    bool BeginFrame();
    // Draws the frame into the current framebuffer, over what is there.
    // The same as Finish, then Draw without a canvas.
    void EndFrame();
    // Ends the frame's drawing: its triangles are then fixed.
    void Finish();
    // Tells the canvas where the finished frame's triangles fall (each with
    // a hash of its corners, colours, texture and clip).
    void AddChanges(TileChanges& changes);
    // Draws the finished frame: into each of the canvas's regions (the
    // triangles clipped to it), or whole into the current framebuffer.
    void Draw(FrameCanvas* canvas);
    bool InFrame() const { return inFrame_; }

    // The drawable size of the frame in progress, pixels.
    Vec2 DisplaySize() const { return display_; }
    // Engine screen point (origin bottom left, y up) -> ImGui point.
    ImVec2 ToImGui(const Vec2& screen) const;

    // The font to draw text of pixelSize with.
    ImFont* FontFor(float pixelSize) const;
    // The outlined glyphs of a font FontFor gave; null for ImGui's own font.
    ImFont* OutlineOf(const ImFont* font) const;
    // False when the interface font could not be loaded.
    bool HasInterfaceFont() const { return interfaceFont_; }

private:
    explicit ImGuiLayer(Window& window);

    Window& window_;
    std::unique_ptr<InterfaceFonts> fonts_;  // outlives the context, which uses its atlas
    unsigned fontTexture_ = 0;
    std::vector<ImFont*> fontList_;  // ascending sizes
    bool interfaceFont_ = false;
    bool sdlBackend_ = false;
    bool glBackend_ = false;
    bool inFrame_ = false;
    bool finished_ = false;
    DrawDataFootprints footprints_;  // the finished frame's (AddChanges)
    Vec2 display_{0.f};
};

}  // namespace engine
