/*
 * Builds the lobby shop, the money counter, the result panels and the level-complete view, then
 * wires them to the game logic. BuildShopAndPanels fills the wallet from the assets; BuildShop and
 * BuildPanel create widgets and return pointers to the parts that change later, which go into
 * Buttons, NotificationsLogic, LobbyOnlyWidgets and UIFeature. Presses travel the other way,
 * through listeners holding weak handles to Buttons or LevelsManagerLogic. Creation order matters,
 * because later widgets are drawn over earlier ones. Positions are measured from a screen anchor
 * even for nested widgets, so a child repeats its parent's offset.
 */
#include "content/ShopSceneBuilder.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIView.h"
#include "game/economy/Buttons.h"
#include "game/economy/LevelCompleteViewFeature.h"
#include "game/economy/LevelCompleteViewRefs.h"
#include "game/economy/LevelTextLogic.h"
#include "game/economy/LobbyOnlyWidgets.h"
#include "game/economy/MoneysRevard.h"
#include "game/economy/NotificationsLogic.h"
#include "game/economy/PanelPopIn.h"
#include "game/economy/UIFeature.h"
#include "game/economy/Wallet.h"
#include "game/flow/LevelsManagerLogic.h"

#include "content/UiWidget.h"

namespace content {

namespace {

using engine::Vec2;
using engine::Vec4;

// Colours (sRGB, 0..1).
constexpr Vec4 kWhite{1.f, 1.f, 1.f, 1.f};
constexpr Vec4 kGold{1.f, 0.784f, 0.239f, 1.f};
// BuildPanel repeats these three channels at full alpha for the rim behind a badge, so a change of
// tint has to be made in both places.
constexpr Vec4 kPill{0.118f, 0.165f, 0.267f, 0.72f};
constexpr Vec4 kPowerColour{1.f, 0.42f, 0.29f, 1.f};
constexpr Vec4 kPlusOneColour{0.24f, 0.55f, 1.f, 1.f};
constexpr Vec4 kIncomeColour{0.18f, 0.77f, 0.71f, 1.f};
constexpr Vec4 kNoticeColour{0.85f, 0.25f, 0.25f, 0.96f};
constexpr Vec4 kBackdrop{0.04f, 0.06f, 0.1f, 0.62f};
constexpr Vec4 kCard{0.16f, 0.22f, 0.36f, 1.f};
// Also the disc behind the win panel's star, so changing it recolours the badge as well as the
// band.
constexpr Vec4 kCardBand{0.23f, 0.31f, 0.5f, 1.f};
constexpr Vec4 kContinueColour{0.29f, 0.78f, 0.36f, 1.f};
constexpr Vec4 kRetryColour{1.f, 0.62f, 0.26f, 1.f};
constexpr Vec4 kLoseTitle{1.f, 0.45f, 0.42f, 1.f};
constexpr Vec4 kLoseBadge{0.85f, 0.25f, 0.25f, 1.f};

// Shop row, in reference pixels from the bottom centre of the screen.
constexpr float kShopBottom = 52.f;
// The button centres and the spacing of the row derive from this size, but the icon, coin and text
// offsets inside a button are fixed numbers and need adjusting by hand.
constexpr Vec2 kShopButtonSize{152.f, 140.f};
constexpr float kShopGap = 14.f;

engine::UIImage& Image(engine::Object& o, Vec4 colour, std::string sprite = {}) {
    auto& image = o.AddComponent<engine::UIImage>();
    image.colour = colour;
    image.sprite = std::move(sprite);
    return image;
}

// Returns the component so that callers can pass its address to the logic that rewrites the text
// during play.
engine::UIText& Text(engine::Object& o, std::string text, float size, Vec4 colour = kWhite) {
    auto& t = o.AddComponent<engine::UIText>();
    t.text = std::move(text);
    t.fontSize = size;
    t.colour = colour;
    return t;
}

// The parts of one shop button that BuildShop hands on to the game logic. It owns nothing: the
// widgets belong to the scene, and the struct is dropped once the pointers are copied out.
struct ShopButton {
    engine::UIButton* button = nullptr;
    engine::UIText* level = nullptr;
    engine::UIText* price = nullptr;
    engine::Object* dot = nullptr;
};

// One shop button: icon on top, "LEVEL n", the price with a coin, and the
// red dot at its top right corner.
ShopButton BuildShopButton(engine::Object& row, const std::string& name, float x, Vec4 colour,
                           const std::string& icon) {
    constexpr Vec2 kBottom{0.5f, 0.f};
    // Centre of the button, not its corner: y is 52 + 140 / 2 = 122, which puts the lower edge 52
    // above the screen's bottom. Each child below adds its offset to this same point.
    const Vec2 c{x, kShopBottom + kShopButtonSize.y * 0.5f};
    engine::Object& o = AddUiWidget(row, name, kBottom, c, kShopButtonSize);
    Image(o, colour);
    ShopButton b;
    b.button = &o.AddComponent<engine::UIButton>();
    Image(AddUiWidget(o, "Icon", kBottom, c + Vec2(0.f, 38.f), {54.f, 54.f}), kWhite, icon);
    b.level = &Text(AddUiWidget(o, "Level", kBottom, c + Vec2(0.f, -3.f), {kShopButtonSize.x - 8.f, 30.f}),
                    "LEVEL 0", 30.f);
    Image(AddUiWidget(o, "PriceCoin", kBottom, c + Vec2(-46.f, -40.f), {34.f, 34.f}), kWhite, "coin");
    b.price = &Text(AddUiWidget(o, "Price", kBottom, c + Vec2(16.f, -40.f), {92.f, 44.f}), "100", 38.f);
    // Half the size reaches the top right corner, then 10 back each way: the dot's centre is at c
    // + (66, 60). With a radius of 15 it sticks out 5 past the button's edges, which still fits in
    // the 14 gap to the next button.
    engine::Object& dot =
        AddUiWidget(o, "Dot", kBottom, c + kShopButtonSize * 0.5f - Vec2(10.f, 10.f), {30.f, 30.f});
    Image(dot, kWhite, "dot");
    b.dot = &dot;
    return b;
}

// The two objects that are hidden outside the lobby. The full-board notice is left out because
// Buttons receives it directly.
struct ShopWidgets {
    engine::Object* row = nullptr;
    engine::Object* money = nullptr;
};

ShopWidgets BuildShop(engine::Scene& scene, engine::Object& ui, game::Buttons& buttons,
                      game::NotificationsLogic& dots) {
    ShopWidgets w;
    // Money at the top right, in a dark pill with the coin, just under the
    // level text's row so that a long level number never runs into it.
    constexpr Vec2 kTopRight{1.f, 1.f};
    constexpr Vec2 kPillSize{150.f, 66.f};
    // Converts margins from the top right corner into a centre: x is -28 - 75 = -103 and y is -150
    // - 33 = -183. The pill therefore spans x -178 to -28 and y -216 to -150.
    const Vec2 pill{-28.f - kPillSize.x * 0.5f, -150.f - kPillSize.y * 0.5f};
    engine::Object& money = AddUiWidget(ui, "MoneyCounter", kTopRight, pill, kPillSize);
    Image(money, kPill);
    Image(AddUiWidget(money, "Coin", kTopRight, pill + Vec2(-46.f, 0.f), {50.f, 50.f}), kWhite, "coin");
    // The text box is 98 wide around x -81, so it ends at -32, just inside the pill's right edge
    // at -28. A wider box would need a wider pill.
    buttons.moneysCount =
        &Text(AddUiWidget(money, "Money", kTopRight, pill + Vec2(22.f, 0.f), {98.f, 58.f}), "100", 42.f);
    w.money = &money;

    // A plain parent with no layout of its own. It exists so that one object can show or hide all
    // three buttons together.
    engine::Object& row = ui.AddChild("ShopBar");
    // Distance between neighbouring centres: 152 + 14 = 166. With centres at -166, 0 and 166 the
    // row spans -242 to 242, so it stays centred on the screen.
    const float step = kShopButtonSize.x + kShopGap;
    const ShopButton power = BuildShopButton(row, "PowerButton", -step, kPowerColour, "bullet");
    const ShopButton plusOne = BuildShopButton(row, "PlusOneButton", 0.f, kPlusOneColour, "recruit");
    const ShopButton income = BuildShopButton(row, "IncomeButton", step, kIncomeColour, "cash");
    w.row = &row;

    // Each button's parts must go to the matching fields here and in dots. A mix-up would still
    // compile, as the pointer types are the same, and would show one upgrade's price or dot on
    // another's button.
    buttons.powerBtn = power.button;
    buttons.plusOneBtn = plusOne.button;
    buttons.incomeBtn = income.button;
    buttons.powerLevelTxt = power.level;
    buttons.buyPlusOneLevelTxt = plusOne.level;
    buttons.incomeLevelTxt = income.level;
    buttons.powerPriceTxt = power.price;
    buttons.buyPlusOnePriceTxt = plusOne.price;
    buttons.incomePriceTxt = income.price;
    dots.powerNotif = power.dot;
    dots.plusOneNotif = plusOne.dot;
    dots.incomeNotif = income.dot;

    // The listeners live on the widgets and Buttons on another object, so either may go first. The
    // weak handle is checked at each press, and a press after Buttons is gone does nothing.
    const engine::Weak<game::Buttons> shop(&buttons);
    power.button->AddListener([shop] {
        if (auto* b = shop.Get()) b->PowerButtonPressed();
    });
    plusOne.button->AddListener([shop] {
        if (auto* b = shop.Get()) b->BuyPlusOneButtonPressed();
    });
    income.button->AddListener([shop] {
        if (auto* b = shop.Get()) b->IncomeButtonPressed();
    });

    // The full-board notice, over the board's upper rows; hidden until a
    // "+1" is refused.
    engine::Object& notice = AddUiWidget(ui, "FullBoardNotice", {0.5f, 0.5f}, {0.f, 150.f}, {440.f, 84.f});
    // Presses go through it to the board: the player is told to merge.
    Image(notice, kNoticeColour).catchesPointer = false;
    Text(notice, "Board full \u2013 merge first", 36.f);
    notice.SetActive(false);
    buttons.notEmptyCellsGO = &notice;
    (void)scene;
    return w;
}

// What the caller needs from a finished panel: the object to show or hide, the amount text to fill
// in and the button to bind. The scene owns all three.
struct Panel {
    engine::Object* root = nullptr;
    engine::UIText* reward = nullptr;
    engine::UIButton* control = nullptr;
};

// A result panel: backdrop over the whole screen (it swallows every press),
// a card with the title, the reward with a coin and one big control.
Panel BuildPanel(engine::Object& parent, const std::string& name, const std::string& title, Vec4 titleColour,
                 const std::string& badge, Vec4 badgeDisc, const std::string& buttonName,
                 const std::string& label, Vec4 buttonColour) {
    // The offsets below are all from the screen's centre. The card spans y -295 to 285 and the
    // band 165 to 285, so their top edges coincide; moving or resizing one means redoing the
    // other.
    constexpr Vec2 kCentre{0.5f, 0.5f};
    Panel p;
    engine::Object& root = parent.AddChild(name);
    root.SetLayer(engine::PhysicsLayers::kUI);
    Image(AddUiWidget(root, "Backdrop", kCentre, {0.f, 0.f}, {4000.f, 4000.f}), kBackdrop);
    Image(AddUiWidget(root, "Card", kCentre, {0.f, -5.f}, {440.f, 580.f}), kCard);
    Image(AddUiWidget(root, "Band", kCentre, {0.f, 225.f}, {440.f, 120.f}), kCardBand);
    // The three badge layers share a centre and go from back to front: a 116 disc, a 104 disc that
    // leaves a rim 6 wide, then the icon. Centred at y 300, the badge straddles the card's top
    // edge at 285.
    Image(AddUiWidget(root, "BadgeDisc", kCentre, {0.f, 300.f}, {116.f, 116.f}),
          {0.118f, 0.165f, 0.267f, 1.f}, "circle");
    Image(AddUiWidget(root, "BadgeFace", kCentre, {0.f, 300.f}, {104.f, 104.f}), badgeDisc, "circle");
    Image(AddUiWidget(root, "Badge", kCentre, {0.f, 300.f}, {84.f, 84.f}), kWhite, badge);
    Text(AddUiWidget(root, "Title", kCentre, {0.f, 212.f}, {400.f, 64.f}), title, 48.f, titleColour);
    Text(AddUiWidget(root, "RewardLabel", kCentre, {0.f, 110.f}, {360.f, 40.f}), "REWARD", 30.f,
         {0.8f, 0.85f, 0.95f, 1.f});
    Image(AddUiWidget(root, "RewardCoin", kCentre, {-84.f, 30.f}, {68.f, 68.f}), kWhite, "coin");
    p.reward = &Text(AddUiWidget(root, "Reward", kCentre, {34.f, 30.f}, {200.f, 76.f}), "0", 64.f, kGold);
    engine::Object& button = AddUiWidget(root, buttonName, kCentre, {0.f, -180.f}, {320.f, 112.f});
    Image(button, buttonColour);
    p.control = &button.AddComponent<engine::UIButton>();
    // Uses the button's own offset of -180, not zero, because the label is also placed from the
    // screen's centre.
    Text(AddUiWidget(button, "Label", kCentre, {0.f, -180.f}, {300.f, 100.f}), label, 50.f);
    root.AddComponent<game::PanelPopIn>();
    root.SetActive(false);
    p.root = &root;
    return p;
}

// The level-complete view: built for the view manager, never shown.
void BuildLevelCompleteView(engine::Scene& scene, engine::Object& ui) {
    engine::Object& view = AddUiWidget(ui, "LevelCompleteView", {0.5f, 0.5f}, {0.f, 0.f}, {440.f, 300.f});
    Image(view, kCard);
    auto& uiView = view.AddComponent<engine::UIView>();
    engine::Object& button = AddUiWidget(view, "ContinueButton", {0.5f, 0.5f}, {0.f, -60.f}, {300.f, 100.f});
    Image(button, kContinueColour);
    auto& continueBtn = button.AddComponent<engine::UIButton>();
    Text(button, "CONTINUE", 46.f);
    view.SetActive(false);
    // The feature sits on its own object outside the view, so it isn't deactivated together with
    // the hidden view.
    engine::Object& holder = scene.CreateObject("LevelCompleteViewFeature");
    auto& refs = holder.AddComponent<game::LevelCompleteViewRefs>();
    refs.view = &uiView;
    refs.continueBtn = &continueBtn;
    holder.AddComponent<game::LevelCompleteViewFeature>().refs = &refs;
}

// Looks the manager up once, at build time, so LevelsManagerLogic must already be in the scene;
// one created later is not picked up. The level logic runs when the player presses the control,
// not when the panel appears.
void BindPanelControls(engine::Scene& scene, const Panel& win, const Panel& lose) {
    const engine::Weak<game::LevelsManagerLogic> manager(scene.FindObjectOfType<game::LevelsManagerLogic>());
    win.control->AddListener([manager] {
        if (auto* m = manager.Get()) m->WinLevel();
    });
    lose.control->AddListener([manager] {
        if (auto* m = manager.Get()) m->LoseLevel();
    });
}

}  // namespace

void BuildShopAndPanels(engine::Scene& scene, const GameAssets& assets) {
    // Everything up to EndBuild belongs to one build. An early return added in between would have
    // to call EndBuild too.
    scene.BeginBuild();
    game::Buttons* buttons = scene.FindObjectOfType<game::Buttons>();
    // Reuses the object that already carries Buttons, so the wallet, dots and lobby switch join it
    // there. A new "Shop" object is made only when the scene has none.
    engine::Object& shopObject = buttons ? buttons->GetObject() : scene.CreateObject("Shop");
    if (!buttons) buttons = &shopObject.AddComponent<game::Buttons>();
    auto& wallet = shopObject.AddComponent<game::Wallet>();
    const WalletConfig& c = assets.wallet;
    wallet.moneysCount = c.moneysCount;
    wallet.currentIncomeLevel = c.currentIncomeLevel;
    wallet.currentPowerLevel = c.currentPowerLevel;
    wallet.currentBuyPlusOneLevel = c.currentBuyPlusOneLevel;
    wallet.basePrice = c.basePrice;
    wallet.baseRevard = c.baseRevard;
    // Comes after the levels and base price are copied in, so that the prices follow the
    // configured values instead of the wallet's defaults.
    wallet.RecalculatePrices();
    buttons->wallet = &wallet;
    auto& dots = shopObject.AddComponent<game::NotificationsLogic>();

    engine::Object& ui = scene.CreateObject("ShopUI");
    ui.SetLayer(engine::PhysicsLayers::kUI);
    const ShopWidgets shop = BuildShop(scene, ui, *buttons, dots);
    auto& lobbyOnly = shopObject.AddComponent<game::LobbyOnlyWidgets>();
    // The switch sits on the shop object, not on a widget it hides, so hiding the row and the
    // money leaves the switch itself active.
    lobbyOnly.widgets = {shop.row, shop.money};

    engine::Object& rewards = scene.CreateObject("Rewards");
    rewards.AddComponent<game::MoneysRevard>().wallet = &wallet;

    // Created after ShopUI so that a panel's backdrop is drawn over the shop and the money
    // counter.
    engine::Object& panels = scene.CreateObject("Panels");
    panels.SetLayer(engine::PhysicsLayers::kUI);
    const Panel win = BuildPanel(panels, "WinPanel", "LEVEL COMPLETE", kGold, "star", kCardBand, "WinButton",
                                 "CONTINUE", kContinueColour);
    const Panel lose = BuildPanel(panels, "LosePanel", "SQUAD DOWN", kLoseTitle, "close", kLoseBadge,
                                  "LoseButton", "TRY AGAIN", kRetryColour);
    auto& feature = panels.AddComponent<game::UIFeature>();
    feature.winPanel = win.root;
    feature.losePanel = lose.root;
    feature.rewardCountText = win.reward;
    feature.rewardCountTextInFailed = lose.reward;
    BindPanelControls(scene, win, lose);

    scene.CreateObject("LevelTextSwitch").AddComponent<game::LevelTextLogic>();
    BuildLevelCompleteView(scene, panels);
    scene.EndBuild();
}

}  // namespace content
