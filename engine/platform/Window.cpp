/*
 * Opens an SDL window with an OpenGL context, turns SDL's event queue into calls on Input, and
 * remembers the windowed rect across fullscreen. Create either returns a window with its context
 * current or cleans up through the destructor, so the other methods can use window_ without
 * checking it. Pump drains the queue once per call. Mouse positions go through ToDrawable and
 * finger positions are scaled in place, so both reach Input in the same drawable pixels.
 * SetFullscreen and Placement share fullscreen_ and windowed_: the rect is stored just before the
 * flag turns on and handed back while it stays on.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <cctype>
#include <string>

#include "engine/input/Input.h"

namespace engine {

namespace {
// Key names as Input expects them: lower case ("h", "f11", "escape").
std::string KeyName(SDL_Keycode key) {
    // A key without a name gives an empty string, which is passed on as it is.
    std::string name = SDL_GetKeyName(key);
    // tolower is undefined for negative values, and bytes of a non-ASCII key name can be negative
    // as plain char.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Whether the middle of the window's top edge lies on a connected display.
bool OnSomeDisplay(int x, int y, int width) {
    // Tests a point just inside the window, so one hanging partly off a screen still counts: x
    // -200 with width 540 tests x 70.
    const SDL_Point top{x + width / 2, y + 8};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        // A display whose bounds can't be read is skipped, and the others still get their chance.
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&top, &bounds)) return true;
    }
    return false;
}
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string* error) {
    // The message is built before the caller's locals are destroyed, so SDL_GetError still
    // describes the failed call and not the clean-up after it.
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // No Window exists yet, so a failure here doesn't run the destructor's matching
    // SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL video");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers are handled as fingers
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The GL attributes have to be set before the window and context are made, as SDL reads them
    // at that point.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // From here on, each early return destroys w, which frees whatever was made so far and shuts
    // the subsystems down again.
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Each axis falls back to centred by itself. The display check below needs both, since a lone
    // coordinate gives no point to test.
    int x = settings.x.value_or(static_cast<int>(SDL_WINDOWPOS_CENTERED));
    int y = settings.y.value_or(static_cast<int>(SDL_WINDOWPOS_CENTERED));
    if (settings.x && settings.y && !OnSomeDisplay(*settings.x, *settings.y, settings.width)) {
        // Kept from a screen that is gone: centred instead of out of reach.
        x = y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    }
    w->window_ = SDL_CreateWindow(settings.title.c_str(), x, y, settings.width, settings.height, flags);
    if (!w->window_) return fail("window");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return fail("OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    // Read back from SDL, because the requested position may have been "centred" rather than real
    // coordinates.
    w->windowed_ = w->Placement();
    if (settings.fullscreen) w->SetFullscreen(true);
    return w;
}

Window::~Window() {
    // The context goes before its window. Either can be null when Create stopped halfway.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::ToDrawable(float x, float y, float& outX, float& outY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // With a 540x960 window and a 1080x1920 drawable both scales are 2, so (100, 60) from the top
    // left becomes (200, 1800) from the bottom left. A zero window size is read as 1 to avoid
    // dividing by zero.
    const float sx = static_cast<float>(DrawableWidth()) / static_cast<float>(ww > 0 ? ww : 1);
    const float sy = static_cast<float>(DrawableHeight()) / static_cast<float>(wh > 0 ? wh : 1);
    outX = x * sx;
    outY = static_cast<float>(DrawableHeight()) - y * sy;
}

bool Window::Minimised() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // The display index is negative on error, and must be ruled out before it is used to ask for
    // the mode.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Window::ToggleFullscreen() {
    SetFullscreen(!fullscreen_);
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    // Has to run before fullscreen_ changes: once the flag is on, Placement returns the stored
    // rect instead of asking SDL.
    if (on) windowed_ = Placement();
    fullscreen_ = on;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

WindowPlacement Window::Placement() const {
    // SDL would now report the size of the fullscreen window, so the rect saved on entry is
    // returned instead.
    if (fullscreen_) {
        WindowPlacement p = windowed_;
        p.fullscreen = true;
        return p;
    }
    WindowPlacement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p;
}

std::string Window::RendererName() const {
    // Looked up by hand: the GL headers belong to the renderer's files.
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    // Needs the context to be current. A missing function and a null name both end as "unknown".
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = get ? reinterpret_cast<const char*>(get(kGlRenderer)) : nullptr;
    return name ? name : "unknown";
}

Window::Events Window::Pump(Input* input, const std::function<void(const SDL_Event&)>& observer) {
    // The flags add up over all events of one pump, so focusLost and focusGained can both be set,
    // with nothing telling which came first.
    Events out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Called ahead of the filters below, so the observer also gets key repeats and other mouse
        // buttons. It returns nothing and can't hold an event back from input.
        if (observer) observer(e);
        float x = 0.f, y = 0.f;
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.focusLost = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.focusGained = true;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse events that SDL makes up from touches are dropped, or one tap would press
                // twice: here and in the finger case.
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || !input)
                    break;
                ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input->FeedPointerDown({x, y});
                else
                    input->FeedPointerUp({x, y});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !input) break;
                ToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
                input->FeedPointerMove({x, y});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!input) break;
                // Finger positions are fractions of the window.
                x = e.tfinger.x * static_cast<float>(DrawableWidth());
                // Finger y counts down from the top: 0.25 on a drawable 1920 high gives 1440.
                y = (1.f - e.tfinger.y) * static_cast<float>(DrawableHeight());
                const long long id = static_cast<long long>(e.tfinger.fingerId);
                // Only a finger landing while none is tracked becomes the pointer. A second one is
                // ignored until the first lifts, and even then has to touch down anew to take
                // over.
                if (e.type == SDL_FINGERDOWN && finger_ < 0) {
                    finger_ = id;
                    input->FeedPointerDown({x, y});
                } else if (id == finger_ && e.type == SDL_FINGERMOTION) {
                    input->FeedPointerMove({x, y});
                } else if (id == finger_ && e.type == SDL_FINGERUP) {
                    finger_ = -1;
                    input->FeedPointerUp({x, y});
                }
                break;
            }
            case SDL_KEYDOWN:
                // Without this, holding F11 would keep flipping between fullscreen and windowed.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                if (input) input->FeedKeyDown(KeyName(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                if (input) input->FeedKeyUp(KeyName(e.key.keysym.sym));
                break;
            default:
                break;
        }
    }
    return out;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
