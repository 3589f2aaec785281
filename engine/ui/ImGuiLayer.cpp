#include "engine/ui/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameCanvas.h"
#include "engine/render/GlApi.h"
#include "engine/render/TileChanges.h"
#include "engine/ui/InterfaceFonts.h"

namespace engine {

namespace {

ImVec4 Hex(unsigned rgb, float a = 1.f) {
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
}

// The game's look for anything drawn with ImGui widgets: round, roomy,
// bright, thumb-sized (a frame is at least 48 px tall at the 48 px font).
void ApplyMobileStyle(ImGuiStyle& s) {
    s.WindowPadding = {24.f, 24.f};
    s.FramePadding = {24.f, 14.f};
    s.ItemSpacing = {16.f, 16.f};
    s.ItemInnerSpacing = {12.f, 12.f};
    s.TouchExtraPadding = {6.f, 6.f};
    s.ScrollbarSize = 24.f;
    s.GrabMinSize = 32.f;
    s.WindowRounding = 24.f;
    s.ChildRounding = 20.f;
    s.FrameRounding = 20.f;
    s.PopupRounding = 20.f;
    s.ScrollbarRounding = 12.f;
    s.GrabRounding = 16.f;
    s.TabRounding = 16.f;
    s.WindowBorderSize = 0.f;
    s.FrameBorderSize = 0.f;
    s.PopupBorderSize = 0.f;
    s.WindowTitleAlign = {0.5f, 0.5f};
    s.ButtonTextAlign = {0.5f, 0.5f};

    ImVec4* c = s.Colors;
    c[ImGuiCol_Text] = Hex(0xFFFFFF);
    c[ImGuiCol_TextDisabled] = Hex(0xC9D3E0);
    c[ImGuiCol_WindowBg] = Hex(0x2F6FDE, 0.96f);
    c[ImGuiCol_ChildBg] = Hex(0x2A62C4, 0.9f);
    c[ImGuiCol_PopupBg] = Hex(0x2F6FDE, 0.98f);
    c[ImGuiCol_Border] = Hex(0x1E2A44, 0.f);
    c[ImGuiCol_FrameBg] = Hex(0x1E2A44, 0.55f);
    c[ImGuiCol_FrameBgHovered] = Hex(0x1E2A44, 0.7f);
    c[ImGuiCol_FrameBgActive] = Hex(0x1E2A44, 0.85f);
    c[ImGuiCol_TitleBg] = Hex(0x2F6FDE);
    c[ImGuiCol_TitleBgActive] = Hex(0x2F6FDE);
    c[ImGuiCol_Button] = Hex(0x4CD36B);
    c[ImGuiCol_ButtonHovered] = Hex(0x6BE675);
    c[ImGuiCol_ButtonActive] = Hex(0x3AB858);
    c[ImGuiCol_Header] = Hex(0xFFC83D);
    c[ImGuiCol_HeaderHovered] = Hex(0xFFD54A);
    c[ImGuiCol_HeaderActive] = Hex(0xF2B52C);
    c[ImGuiCol_CheckMark] = Hex(0xFFE066);
    c[ImGuiCol_SliderGrab] = Hex(0xFFC83D);
    c[ImGuiCol_SliderGrabActive] = Hex(0xFFE066);
    c[ImGuiCol_ScrollbarBg] = Hex(0x1E2A44, 0.3f);
    c[ImGuiCol_ScrollbarGrab] = Hex(0xFFFFFF, 0.6f);
    c[ImGuiCol_ScrollbarGrabHovered] = Hex(0xFFFFFF, 0.8f);
    c[ImGuiCol_ScrollbarGrabActive] = Hex(0xFFFFFF);
    c[ImGuiCol_ModalWindowDimBg] = Hex(0x1E2A44, 0.6f);
}

// The atlas as one 8-bit channel read back as white with that alpha: what
// the backend's own RGBA copy holds, in a quarter of the memory, and no
// copy kept in main memory once it is on the card.
unsigned UploadFontAtlas(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    GLint last = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &last);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(last));
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
    atlas.ClearTexData();
    return texture;
}

// The backend makes its shaders and buffers, and a font texture from
// whatever atlas ImGui holds, as RGBA. It is given a stand-in atlas for
// that (ImGui's small default font), whose texture goes at once: the
// game's atlas has its own.
bool StartGlBackendWithoutItsFontTexture() {
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) return false;
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* game = io.Fonts;
    ImFontAtlas standIn;
    io.Fonts = &standIn;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts = game;
    return true;
}

}  // namespace

ImGuiLayer::ImGuiLayer(Window& window) : window_(window) {}

std::future<std::unique_ptr<InterfaceFonts>> ImGuiLayer::StartFonts(const std::string& fontPath) {
    return InterfaceFonts::Start(fontPath, {std::begin(kFontSizes), std::end(kFontSizes)});
}

std::unique_ptr<ImGuiLayer> ImGuiLayer::Create(Window& window, std::string* error,
                                               const std::string& fontPath) {
    if (ImGui::GetCurrentContext()) {
        if (error) *error = "ImGui is already running on another window";
        return nullptr;
    }
    return Create(window, error,
                  InterfaceFonts::Build(fontPath, {std::begin(kFontSizes), std::end(kFontSizes)}));
}

std::unique_ptr<ImGuiLayer> ImGuiLayer::Create(Window& window, std::string* error,
                                               std::unique_ptr<InterfaceFonts> fonts) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<ImGuiLayer> {
        if (error) *error = what;
        return nullptr;
    };
    if (ImGui::GetCurrentContext()) return fail("ImGui is already running on another window");

    std::unique_ptr<ImGuiLayer> layer(new ImGuiLayer(window));
    layer->interfaceFont_ = fonts && fonts->Loaded();
    if (layer->interfaceFont_) {
        layer->fonts_ = std::move(fonts);
        ImGui::CreateContext(&layer->fonts_->Atlas());
        layer->fontList_ = layer->fonts_->Fonts();
    } else {
        log::Warning("Interface font '" + (fonts ? fonts->FontPath() : std::string(kDefaultFontPath)) + "' " +
                     (fonts ? fonts->Problem() : std::string("was not built")) +
                     "; using ImGui's built-in font");
        ImGui::CreateContext();
        layer->fontList_.push_back(ImGui::GetIO().Fonts->AddFontDefault());
    }
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
    io.LogFilename = nullptr;
    // The game draws no cursor of its own and never lets ImGui change it.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ApplyMobileStyle(ImGui::GetStyle());

    // From here on the destructor undoes whatever was started.
    layer->sdlBackend_ = ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
    if (!layer->sdlBackend_) return fail("ImGui SDL2 backend did not start");
    layer->glBackend_ = StartGlBackendWithoutItsFontTexture();
    if (!layer->glBackend_) return fail("ImGui OpenGL 3 backend did not start");
    layer->fontTexture_ = UploadFontAtlas(*io.Fonts);
    return layer;
}

ImGuiLayer::~ImGuiLayer() {
    if (inFrame_) ImGui::EndFrame();
    if (fontTexture_) {
        const GLuint texture = fontTexture_;
        glDeleteTextures(1, &texture);
    }
    if (glBackend_) ImGui_ImplOpenGL3_Shutdown();
    if (sdlBackend_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::HandleEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
}

bool ImGuiLayer::BeginFrame() {
    if (inFrame_) return true;
    const int w = window_.DrawableWidth(), h = window_.DrawableHeight();
    if (w <= 0 || h <= 0) return false;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The backend sizes the frame in window points; the game lays out in
    // drawable pixels (they differ on high-DPI screens), so the frame is
    // one ImGui unit per pixel and the mouse is moved into pixels too.
    int pw = 0, ph = 0;
    SDL_GetWindowSize(window_.Handle(), &pw, &ph);
    if (pw > 0 && ph > 0 && io.MousePos.x > -FLT_MAX) {
        io.MousePos.x *= static_cast<float>(w) / static_cast<float>(pw);
        io.MousePos.y *= static_cast<float>(h) / static_cast<float>(ph);
    }
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
    display_ = {static_cast<float>(w), static_cast<float>(h)};
    ImGui::NewFrame();
    inFrame_ = true;
    return true;
}

void ImGuiLayer::EndFrame() {
    Finish();
    Draw(nullptr);
}

void ImGuiLayer::Finish() {
    if (!inFrame_) return;
    inFrame_ = false;
    ImGui::Render();
    finished_ = true;
}

void ImGuiLayer::AddChanges(TileChanges& changes) {
    const ImDrawData* data = finished_ ? ImGui::GetDrawData() : nullptr;
    if (data) {
        footprints_.Add(*data, changes);
    } else {
        footprints_.Clear();
    }
}

void ImGuiLayer::Draw(FrameCanvas* canvas) {
    if (!finished_) return;
    finished_ = false;
    ImDrawData* data = ImGui::GetDrawData();
    if (!data) return;
    // Widget colours are sRGB values already: a 3D pass that left sRGB
    // conversion on would wash them out.
    const GLboolean srgb = glIsEnabled(GL_FRAMEBUFFER_SRGB);
    if (srgb) glDisable(GL_FRAMEBUFFER_SRGB);
    if (!canvas) {
        ImGui_ImplOpenGL3_RenderDrawData(data);
    } else {
        const auto& frame = canvas->Resolve();
        if (frame.full || !footprints_.Covers(*data)) {
            for (std::size_t r = 0; r < frame.regions.size(); ++r) {
                canvas->BindRegion(r);
                ImGui_ImplOpenGL3_RenderDrawData(data);
            }
        } else {
            for (std::size_t r = 0; r < frame.regions.size(); ++r) {
                canvas->BindRegion(r);
                footprints_.DrawInside(*data, frame.regions[r],
                                       [](ImDrawData& d) { ImGui_ImplOpenGL3_RenderDrawData(&d); });
            }
        }
        glDisable(GL_SCISSOR_TEST);
    }
    if (srgb) glEnable(GL_FRAMEBUFFER_SRGB);
}

ImVec2 ImGuiLayer::ToImGui(const Vec2& screen) const {
    return {screen.x, display_.y - screen.y};
}

ImFont* ImGuiLayer::FontFor(float pixelSize) const {
    for (ImFont* f : fontList_)
        if (f->FontSize >= pixelSize) return f;
    return fontList_.back();
}

ImFont* ImGuiLayer::OutlineOf(const ImFont* font) const {
    return fonts_ ? fonts_->OutlineOf(font) : nullptr;
}

}  // namespace engine
