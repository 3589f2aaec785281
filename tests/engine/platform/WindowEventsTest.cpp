// The window's events reach the game as the game reads them: the left mouse
// button and the first finger are the pointer, in drawable pixels with the
// origin at the bottom left; keys by their lower-case names; closing is quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "support/ProcessGlWindow.h"
#include "support/TestWorld.h"

namespace {
void PushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}
// The shared hidden window with its queue emptied, and a world whose input
// it feeds.
class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        window = testing_support::ProcessGlWindow(&why);
        if (!window) GTEST_SKIP() << why;
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    engine::Window* window = nullptr;
    testing_support::TestWorld w;
    engine::Input& input = w.scene.AddSystem<engine::Input>();
};
}  // namespace

TEST_F(WindowEvents, MouseAndKeysBecomeThePointerAndKeyState) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window->Handle(), &ww, &wh);
    const float sx = static_cast<float>(window->DrawableWidth()) / static_cast<float>(ww);
    const float sy = static_cast<float>(window->DrawableHeight()) / static_cast<float>(wh);

    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT);  // not the pointer
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_h;
    SDL_PushEvent(&key);
    window->Pump(&input);
    w.Step();
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_TRUE(input.GetKeyDown("h"));
    // Window y runs down from the top; the game's runs up from the bottom.
    EXPECT_FLOAT_EQ(input.MousePosition().x, 100.f * sx);
    EXPECT_FLOAT_EQ(input.MousePosition().y, static_cast<float>(window->DrawableHeight()) - 200.f * sy);

    PushMouse(SDL_MOUSEMOTION, 150, 250);
    window->Pump(&input);
    w.Step();
    EXPECT_TRUE(input.GetMouseButton());
    EXPECT_TRUE(input.GetKey("h")) << "a key stays held until its release";
    EXPECT_FLOAT_EQ(input.MousePosition().x, 150.f * sx);

    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    window->Pump(&input);
    w.Step();
    EXPECT_TRUE(input.GetKeyUp("h"));
    EXPECT_FALSE(input.GetKey("h"));

    PushMouse(SDL_MOUSEBUTTONUP, 150, 250);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    const auto events = window->Pump(&input);
    w.Step();
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_TRUE(events.quit);
}

TEST_F(WindowEvents, TheFirstFingerIsThePointerAndOthersAreIgnored) {
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);  // a second finger: ignored
    window->Pump(&input);
    w.Step();
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_FLOAT_EQ(input.MousePosition().x, 0.25f * static_cast<float>(window->DrawableWidth()));
    EXPECT_FLOAT_EQ(input.MousePosition().y, 0.25f * static_cast<float>(window->DrawableHeight()));
    finger(SDL_FINGERUP, 8, 0.9f, 0.1f);
    window->Pump(&input);
    w.Step();
    EXPECT_FALSE(input.GetMouseButtonUp()) << "the second finger's lift is not the pointer's";
    EXPECT_TRUE(input.GetMouseButton());
    finger(SDL_FINGERUP, 7, 0.25f, 0.75f);
    window->Pump(&input);
    w.Step();
    EXPECT_TRUE(input.GetMouseButtonUp());
}
