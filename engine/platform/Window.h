#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, portrait 540x960
// by default, resizable, high-DPI aware, F11 toggles fullscreen.
//
// Pointer events (the left mouse button, or the first finger of a touch
// screen) go to the Input system in pixels of the drawable (the rendered
// frame), origin bottom left, y up. Closing the window is the application
// quitting; losing focus is the application pausing.
//
// Only the video and events subsystems are started here; game controllers
// are the haptics layer's business.
#include <functional>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

class Input;

struct WindowSettings {
    int width = 540;  // window points; the drawable may be larger on high-DPI screens
    int height = 960;
    std::string title = "Merge Patrol";
    bool hidden = false;  // for tests and off-screen captures
    bool vsync = true;

    // Where it opens (window points; none, or a place on no connected
    // display: centred) and whether it opens in fullscreen, e.g. as the
    // player left it last time.
    std::optional<int> x, y;
    bool fullscreen = false;
};

// The window's place as the player would get it back: the windowed rect
// (also while fullscreen, the one it returns to) and the fullscreen state.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
};

class Window {
public:
    // Null with *error set when no window or GL 3.3 context can be made.
    static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    struct Events {
        bool quit = false;         // the window was closed (or the session asked to end)
        bool focusLost = false;    // went to the background this pump
        bool focusGained = false;  // came back this pump
    };
    // Handles every waiting event. observer (the UI layer) sees each raw event
    // first; pointer and key events then go to input (which may be null).
    Events Pump(Input* input, const std::function<void(const SDL_Event&)>& observer = {});
    void SwapBuffers();
    void ToggleFullscreen();

    int DrawableWidth() const;
    int DrawableHeight() const;
    SDL_Window* Handle() const { return window_; }
    // Minimised or hidden: nothing drawn would be seen.
    bool Minimised() const;
    // The refresh rate of the display the window is on, 0 where unknown.
    int RefreshRate() const;
    void* GlContext() const { return context_; }

private:
    Window() = default;
    // Window points to drawable pixels, y flipped to point up.
    void ToDrawable(float x, float y, float& outX, float& outY) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    long long finger_ = -1;  // the finger acting as the pointer, -1 none

public:
    bool IsFullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    WindowPlacement Placement() const;
    // The OpenGL driver's name for the renderer (GL_RENDERER).
    std::string RendererName() const;

private:
    WindowPlacement windowed_;  // the windowed rect, kept while fullscreen
};

}  // namespace engine
