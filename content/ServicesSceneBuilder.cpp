#include "content/ServicesSceneBuilder.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/economy/LobbyOnlyWidgets.h"
#include "game/integration/APIData.h"
#include "game/integration/AdDebugKey.h"
#include "game/integration/FirebaseManager.h"
#include "game/integration/GoogleAdMobController.h"
#include "game/integration/Integration.h"
#include "game/integration/InterstitialOverlay.h"
#include "game/integration/LevelPlayedReporter.h"
#include "game/integration/LevelStats.h"
#include "game/integration/share.h"

#include "content/UiWidget.h"

namespace content {

// The names here are the builder's own: the unity build puts other
// builders' helpers beside them.
namespace {

using engine::Vec2;
using engine::Vec4;

constexpr Vec4 kServicesWhite{1.f, 1.f, 1.f, 1.f};
constexpr Vec4 kShareColour{0.24f, 0.55f, 1.f, 1.f};
constexpr Vec4 kRateColour{1.f, 0.72f, 0.2f, 1.f};
constexpr Vec4 kAdBackdrop{0.03f, 0.04f, 0.07f, 0.97f};
constexpr Vec4 kAdCard{0.16f, 0.22f, 0.36f, 1.f};
constexpr Vec4 kAdClose{0.2f, 0.2f, 0.24f, 0.9f};

engine::UIText& ServicesText(engine::Object& o, std::string text, float size) {
    auto& t = o.AddComponent<engine::UIText>();
    t.text = std::move(text);
    t.fontSize = size;
    t.colour = kServicesWhite;
    return t;
}

// A round button with an icon, its centre at `centre` from the screen point
// `anchor`.
engine::UIButton& ServicesRoundButton(engine::Object& parent, const std::string& name, Vec2 anchor,
                                      Vec2 centre, Vec4 colour, const std::string& icon) {
    constexpr Vec2 kSize{92.f, 92.f};
    constexpr Vec2 kMiddle{0.5f, 0.5f};
    engine::Object& btn = AddUiWidget(parent, name, anchor, kMiddle, centre, kSize);
    auto& image = btn.AddComponent<engine::UIImage>();
    image.colour = colour;
    image.sprite = "circle";
    auto& button = btn.AddComponent<engine::UIButton>();
    engine::Object& iconObject = AddUiWidget(btn, "Icon", anchor, kMiddle, centre, {56.f, 56.f});
    iconObject.AddComponent<engine::UIImage>().sprite = icon;
    return button;
}

// Until the lobby's settings panel holds them: a container of our own under
// the haptics switch at the top left, shown only in the lobby.
}  // namespace

engine::Object& BuildShareStandIn(engine::Scene& scene) {
    engine::Object& holder = scene.CreateObject("ShareAndRate");
    holder.SetLayer(engine::PhysicsLayers::NameToLayer("UI"));
    engine::Object& view = holder.AddChild("ShareAndRateView");
    holder.AddComponent<game::LobbyOnlyWidgets>().widgets.push_back(&view);
    return view;
}

namespace {

void BuildSurvivors(engine::Scene& scene, const GameAssets& assets,
                    const std::shared_ptr<game::APIData>& apiData) {
    engine::Object& integration = scene.CreateObject("Integration");
    integration.AddComponent<game::Integration>().apiData = apiData;
    engine::Object& stats = scene.CreateObject("LevelStats");
    auto& levelStats = stats.AddComponent<game::LevelStats>();
    levelStats.difficulty = assets.ads.difficulty;
    levelStats.Level_Based_Game = assets.ads.levelBasedGame;
    levelStats.Session_Based_Game = assets.ads.sessionBasedGame;
    scene.CreateObject("FirebaseManager").AddComponent<game::FirebaseManager>();
    engine::Object& ads = scene.CreateObject("GoogleAdMobController");
    // Fields before the component's creation: it decides on apiData there.
    auto& controller = ads.AddComponent<game::GoogleAdMobController>();
    controller.apiData = apiData;
    controller.settings = assets.ads;
}

}  // namespace

void BuildServices(engine::Scene& scene, const GameAssets& assets, const SceneOptions& options) {
    std::shared_ptr<game::APIData> apiData = game::APIData::Shared(scene, assets.integration.apiData);
    if (options.adsEnabled) apiData->isAdEnabled = *options.adsEnabled;
    BuildSurvivors(scene, assets, apiData);
    scene.CreateObject("LevelPlayedReporter").AddComponent<game::LevelPlayedReporter>();
    if (options.debugTools) scene.CreateObject("AdDebugKey").AddComponent<game::AdDebugKey>();
}

void BuildShareAndRate(engine::Scene& scene, engine::Object& panel, const GameAssets& assets) {
    auto& actions = panel.AddComponent<game::share>();
    actions.apiData = game::APIData::Shared(scene, assets.integration.apiData);
    actions.storeUrl = assets.ads.storeUrl;
    actions.packageId = assets.ads.packageId;
    // In a laid-out panel: side by side in a row above its bottom edge. In a bare
    // container (the lobby stand-in): stacked under the haptics switch.
    Vec2 anchor{0.f, 1.f};
    Vec2 share{76.f, -216.f};
    Vec2 rate{76.f, -326.f};
    if (const auto* layout = panel.GetComponent<engine::RectLayout>()) {
        // One row above the panel's own bottom control, leaving its right
        // end for another option (layouts hang from the
        // screen, so the row is worked out from the panel's rect).
        anchor = layout->anchor;
        const Vec2 bottomCentre =
            layout->offset - layout->pivot * layout->size + Vec2(layout->size.x * 0.5f, 0.f);
        share = bottomCentre + Vec2(-124.f, 180.f);
        rate = bottomCentre + Vec2(0.f, 180.f);
    }
    engine::Weak<game::share> weak = &actions;
    ServicesRoundButton(panel, "ShareBtn", anchor, share, kShareColour, "arrow_up").AddListener([weak] {
        if (game::share* s = weak.Get()) s->OnAndroidTextSharingClick();
    });
    ServicesRoundButton(panel, "RateBtn", anchor, rate, kRateColour, "star").AddListener([weak] {
        if (game::share* s = weak.Get()) s->RateUs();
    });
}

void BuildAdOverlay(engine::Scene& scene) {
    constexpr Vec2 kCentre{0.5f, 0.5f};
    constexpr Vec2 kTopRight{1.f, 1.f};
    engine::Object& root = scene.CreateObject("AdOverlay");
    root.SetLayer(engine::PhysicsLayers::NameToLayer("UI"));
    auto& overlay = root.AddComponent<game::InterstitialOverlay>();
    // The backdrop covers any screen: every press lands on it.
    engine::Object& view = AddUiWidget(root, "Interstitial", kCentre, kCentre, {0.f, 0.f}, {8000.f, 8000.f});
    view.AddComponent<engine::UIImage>().colour = kAdBackdrop;
    engine::Object& card = AddUiWidget(view, "AdCard", kCentre, kCentre, {0.f, 40.f}, {440.f, 560.f});
    card.AddComponent<engine::UIImage>().colour = kAdCard;
    ServicesText(AddUiWidget(card, "AdTitle", kCentre, kCentre, {0.f, 200.f}, {400.f, 60.f}), "Test Ad",
                 54.f);
    engine::Object& star = AddUiWidget(card, "AdPicture", kCentre, kCentre, {0.f, 30.f}, {180.f, 180.f});
    star.AddComponent<engine::UIImage>().sprite = "star";
    overlay.source = &ServicesText(
        AddUiWidget(card, "AdSource", kCentre, kCentre, {0.f, -150.f}, {400.f, 40.f}), "", 30.f);
    engine::Object& close =
        AddUiWidget(view, "AdCloseBtn", kTopRight, kTopRight, {-24.f, -40.f}, {76.f, 76.f});
    auto& closeImage = close.AddComponent<engine::UIImage>();
    closeImage.colour = kAdClose;
    closeImage.sprite = "circle";
    engine::Weak<game::InterstitialOverlay> weak = &overlay;
    close.AddComponent<engine::UIButton>().AddListener([weak] {
        if (game::InterstitialOverlay* o = weak.Get()) o->Close();
    });
    AddUiWidget(close, "Icon", kTopRight, kTopRight, {-40.f, -56.f}, {44.f, 44.f})
        .AddComponent<engine::UIImage>()
        .sprite = "close";
    overlay.view = &view;
    view.SetActive(false);
}

}  // namespace content
