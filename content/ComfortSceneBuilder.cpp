/*
 * Sets up the comfort options and the page on which the player changes them. BuildComfort creates
 * the feature and loads its options, then BuildOptionsPage makes the opening button and a hidden
 * page, which BuildComfortRows fills with one button per option. The two page listeners only
 * switch the page on and off; each row's work is left to its ComfortRow. The settings panel has to
 * exist beforehand, or the opening button falls back to a place of its own.
 */
#include "content/ComfortSceneBuilder.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/board/HighContrastCells.h"
#include "game/comfort/ComfortFeature.h"
#include "game/comfort/ComfortRow.h"
#include "game/comfort/LargerTextLogic.h"
#include "game/economy/LobbyOnlyWidgets.h"

#include "content/UiWidget.h"

namespace content {

namespace {
using engine::Vec2;
using engine::Vec4;
using Option = game::ComfortRow::Option;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTopLeft{0.f, 1.f};
constexpr Vec4 kWhite{1.f, 1.f, 1.f, 1.f};
constexpr Vec4 kBackdrop{0.04f, 0.06f, 0.1f, 0.62f};
constexpr Vec4 kCard{0.16f, 0.22f, 0.36f, 1.f};
constexpr Vec4 kCardBand{0.23f, 0.31f, 0.5f, 1.f};
constexpr Vec4 kButton{0.24f, 0.55f, 1.f, 1.f};
constexpr Vec2 kRowSize{380.f, 54.f};
constexpr float kRowPitch = 66.f;

engine::UIText& Label(engine::Object& o, const std::string& text, float size) {
    auto& t = o.AddComponent<engine::UIText>();
    t.text = text;
    t.fontSize = size;
    t.colour = kWhite;
    return t;
}

// The options page: a button in the settings panel's card (host) opens it
// over the panel, its DONE button closes it. Without a settings card the
// button stands under the haptics switch, in the lobby only.
void BuildOptionsPage(engine::Scene& scene, engine::Object& ui, engine::Object* host) {
    engine::Object& open = host ? AddUiWidget(*host, "OptionsBtn", kCentre, {124.f, -130.f}, {92.f, 92.f})
                                : AddUiWidget(ui, "OptionsBtn", kTopLeft, {76.f, -330.f}, {92.f, 92.f});
    open.AddComponent<engine::UIImage>().colour = kButton;
    auto& openButton = open.AddComponent<engine::UIButton>();
    // The label repeats the button's own anchor and offset, as the DONE and row labels do, so it
    // lands on the button whichever of the two placements above was used.
    const auto& openLayout = *open.GetComponent<engine::RectLayout>();
    Label(AddUiWidget(open, "Label", openLayout.anchor, openLayout.offset, {80.f, 40.f}), "MORE", 26.f);

    // The page hangs under ui and not under the settings card, so it is not switched off together
    // with that card.
    engine::Object& card = ui.AddChild("OptionsPage");
    card.SetLayer(engine::PhysicsLayers::kUI);
    AddUiWidget(card, "Backdrop", kCentre, {0.f, 0.f}, {2000.f, 3000.f})
        .AddComponent<engine::UIImage>()
        .colour = kBackdrop;
    AddUiWidget(card, "Card", kCentre, {0.f, 0.f}, {440.f, 620.f}).AddComponent<engine::UIImage>().colour =
        kCard;
    engine::Object& band = AddUiWidget(card, "Band", kCentre, {0.f, 260.f}, {440.f, 100.f});
    band.AddComponent<engine::UIImage>().colour = kCardBand;
    Label(AddUiWidget(card, "Title", kCentre, {0.f, 260.f}, {400.f, 60.f}), "OPTIONS", 44.f);
    BuildComfortRows(scene, card);
    engine::Object& close = AddUiWidget(card, "OptionsClose", kCentre, {0.f, -250.f}, {220.f, 64.f});
    close.AddComponent<engine::UIImage>().colour = kButton;
    auto& closeButton = close.AddComponent<engine::UIButton>();
    Label(AddUiWidget(close, "Label", kCentre, {0.f, -250.f}, {200.f, 50.f}), "DONE", 34.f);
    // Hidden once its contents are in place; it stays so until the opening button is pressed.
    card.SetActive(false);

    // The listeners hold a weak reference by value, so a press after the page has been destroyed
    // does nothing instead of reaching a dead object.
    const engine::Weak<engine::Object> cardRef(&card);
    openButton.AddListener([cardRef] {
        if (engine::Object* c = cardRef.Get()) c->SetActive(true);
    });
    closeButton.AddListener([cardRef] {
        if (engine::Object* c = cardRef.Get()) c->SetActive(false);
    });
    // The page's backdrop takes every press, so nothing leaves the lobby while
    // it is open; a button of its own shows in the lobby only.
    if (!host) ui.AddComponent<game::LobbyOnlyWidgets>().widgets.push_back(&open);
}
}  // namespace

// top is the centre of the first row and each next one lies 66 lower, leaving a gap of 12 between
// rows 54 high. From 180 the six centres are 180, 114, 48, -18, -84 and -150. On the options page
// the rows must fit between the band's lower edge at 210 and the DONE button's upper edge at -218,
// so top has to lie between 139 and 183.
void BuildComfortRows(engine::Scene& scene, engine::Object& panel, float top) {
    const struct {
        Option option;
        const char* name;
    } rows[] = {{Option::Fullscreen, "FullscreenRow"},       {Option::FrameCap, "FrameCapRow"},
                {Option::TapToRun, "TapToRunRow"},           {Option::LargerText, "LargerTextRow"},
                {Option::ReducedMotion, "ReducedMotionRow"}, {Option::HighContrast, "HighContrastRow"}};
    float y = top;
    for (const auto& r : rows) {
        engine::Object& row = AddUiWidget(panel, r.name, kCentre, {0.f, y}, kRowSize);
        auto& face = row.AddComponent<engine::UIImage>();
        row.AddComponent<engine::UIButton>();
        // The label starts empty and is 356 by 42, inset by 12 at the sides and 6 above and below.
        // ComfortRow receives pointers to this text and to the row's image.
        engine::UIText& text =
            Label(AddUiWidget(row, "Label", kCentre, {0.f, y}, kRowSize - Vec2(24.f, 12.f)), "", 28.f);
        auto& logic = row.AddComponent<game::ComfortRow>();
        logic.option = r.option;
        logic.label = &text;
        logic.face = &face;
        y -= kRowPitch;
    }
}

void BuildComfort(engine::Scene& scene, const SceneOptions& options) {
    engine::Object& comfort = scene.CreateObject("Comfort");
    // Options are loaded before the other two components and the rows are created, so those never
    // exist beside a feature that has not been loaded.
    comfort.AddComponent<game::ComfortFeature>().Load(options.comfort, options.comfortFile);
    comfort.AddComponent<game::LargerTextLogic>();
    comfort.AddComponent<game::HighContrastCells>();
    engine::Object& ui = scene.CreateObject("ComfortUI");
    ui.SetLayer(engine::PhysicsLayers::kUI);
    // Looked up by name, so call this after the settings panel is built. A missing panel, or one
    // without a "Card" child, passes null and selects the lobby-only button.
    engine::Object* settings = scene.FindObject("SettingsPanel", true);
    BuildOptionsPage(scene, ui, settings ? settings->FindChild("Card") : nullptr);
}

}  // namespace content
