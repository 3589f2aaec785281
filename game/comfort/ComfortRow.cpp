/*
 * Shows one setting as a coloured button and steps it on each click. OnCreated() finds the scene's
 * ComfortFeature and hooks Step() to the button; Step() passes the new value to the feature.
 * OnUpdate() rebuilds text and colour from the feature, so a click needs no redraw of its own.
 * Without a feature the row reads OFF and a click does nothing.
 */
#include "game/comfort/ComfortRow.h"

#include <iterator>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/comfort/ComfortFeature.h"

namespace game {

namespace {
const engine::Vec4 kOnColour{0.18f, 0.62f, 0.32f, 1.f};
const engine::Vec4 kOffColour{0.32f, 0.36f, 0.46f, 1.f};

const char* Name(ComfortRow::Option o) {
    switch (o) {
        case ComfortRow::Option::Fullscreen:
            return "FULLSCREEN";
        case ComfortRow::Option::FrameCap:
            return "FRAME CAP";
        case ComfortRow::Option::TapToRun:
            return "TAP TO RUN";
        case ComfortRow::Option::LargerText:
            return "LARGER TEXT";
        case ComfortRow::Option::ReducedMotion:
            return "REDUCED MOTION";
        case ComfortRow::Option::HighContrast:
            return "HIGH CONTRAST";
    }
    // Reached only by a value outside the enum, as each option returns above.
    return "";
}

// Steps through the listed caps and wraps at the end: 120 is at index 3 of 4, and (3 + 1) % 4
// gives index 0, no cap.
int NextFrameCap(int current) {
    const auto& caps = ComfortSettings::kFrameCaps;
    for (std::size_t i = 0; i < std::size(caps); ++i)
        if (caps[i] == current) return caps[(i + 1) % std::size(caps)];
    return caps[0];  // a cap from the file or the command line that the row does not list
}
}  // namespace

void ComfortRow::OnCreated() {
    // The lookup runs once, so a feature that does not exist yet when the row is created is not
    // picked up later.
    feature_ = GetScene().FindObjectOfType<ComfortFeature>();
    if (auto* button = GetObject().GetComponent<engine::UIButton>()) button->AddListener([this] { Step(); });
}

bool ComfortRow::IsOn() {
    ComfortFeature* f = feature_.Get();
    if (!f) return false;
    const ComfortSettings& s = f->Settings();
    switch (option) {
        case Option::Fullscreen:
            return f->Fullscreen();
        case Option::FrameCap:
            // A cap of 0 means no cap, so it counts as off for both the colour and the text.
            return s.frameCap > 0;
        case Option::TapToRun:
            return s.tapToRun;
        case Option::LargerText:
            return s.largerText;
        case Option::ReducedMotion:
            return s.reducedMotion;
        case Option::HighContrast:
            return s.highContrast;
    }
    return false;
}

std::string ComfortRow::Text() {
    ComfortFeature* f = feature_.Get();
    std::string value = IsOn() ? "ON" : "OFF";
    // A positive cap shows its number in place of ON; 0 keeps the OFF chosen above.
    if (option == Option::FrameCap && f && f->Settings().frameCap > 0)
        value = std::to_string(f->Settings().frameCap);
    return std::string(Name(option)) + ": " + value;
}

void ComfortRow::Step() {
    ComfortFeature* f = feature_.Get();
    if (!f) return;
    // Fullscreen is not part of ComfortSettings, so it goes to SetFullscreen(), which writes no
    // file, and skips the copy below.
    if (option == Option::Fullscreen) {
        f->SetFullscreen(!f->Fullscreen());
        return;
    }
    // This must be a copy: Change() compares it with the stored set, and an edit made in place
    // would look like no change, so nothing would be saved or raised.
    ComfortSettings s = f->Settings();
    switch (option) {
        case Option::FrameCap:
            s.frameCap = NextFrameCap(s.frameCap);
            break;
        case Option::TapToRun:
            s.tapToRun = !s.tapToRun;
            break;
        case Option::LargerText:
            s.largerText = !s.largerText;
            break;
        case Option::ReducedMotion:
            s.reducedMotion = !s.reducedMotion;
            break;
        case Option::HighContrast:
            s.highContrast = !s.highContrast;
            break;
        // Handled before the switch; listed so that the switch names every option.
        case Option::Fullscreen:
            break;
    }
    f->Change(s);
}

void ComfortRow::OnUpdate() {
    if (auto* text = label.Get()) text->text = Text();
    if (auto* image = face.Get()) image->colour = IsOn() ? kOnColour : kOffColour;
}

}  // namespace game
