/*
 * Builds the objects that play the game's sound and the panel that controls it. BuildAudioGlobal
 * puts the audio feature on the global object and fills its two source pools; BuildAudioScene
 * creates the per-scene sound logic, the settings button and the panel. Place, IconButton, Text
 * and VolumeRow each make one piece of the interface and hand back references or pointers to its
 * components. BuildAudioScene stores these in the view refs and the panel logic, and hides the
 * panel once everything is wired.
 */
#include "content/AudioSceneBuilder.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIView.h"
#include "game/audio/AudioDebugLogic.h"
#include "game/audio/AudioFeature.h"
#include "game/audio/AudioSwitchViewRefs.h"
#include "game/audio/GameSoundsLogic.h"
#include "game/audio/SettingsPanelLogic.h"

namespace content {

namespace {
const engine::Vec4 kCard{0.22f, 0.42f, 0.80f, 1.f};
const engine::Vec4 kWell{0.15f, 0.29f, 0.60f, 1.f};
const engine::Vec4 kAmber{1.f, 0.69f, 0.13f, 1.f};
const engine::Vec4 kGreen{0.30f, 0.83f, 0.64f, 1.f};

// Anchor and pivot are fractions, {0, 1} being the top left with y growing upwards; offset leads
// from the anchor to the pivot. The anchor refers to the screen and not to the parent object, so a
// child's offset has to be worked out in the same frame as its parent's.
engine::RectLayout& Place(engine::Object& o, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 offset,
                          engine::Vec2 size) {
    auto& l = o.AddComponent<engine::RectLayout>();
    l.anchor = anchor;
    l.pivot = pivot;
    l.offset = offset;
    l.size = size;
    return l;
}

// A round button with an icon in its middle; returns the button.
engine::UIButton& IconButton(engine::Object& parent, const std::string& name, engine::Vec2 anchor,
                             engine::Vec2 pivot, engine::Vec2 offset, float size, const std::string& sprite,
                             const engine::Vec4& colour, engine::UIImage** iconOut = nullptr) {
    engine::Object& btn = parent.AddChild(name);
    Place(btn, anchor, pivot, offset, {size, size});
    btn.AddComponent<engine::UIImage>().colour = colour;
    auto& button = btn.AddComponent<engine::UIButton>();
    engine::Object& icon = btn.AddChild("Icon");
    // Layouts hang from the screen: the icon sits centred on the button.
    const engine::Vec2 centre = offset + engine::Vec2((0.5f - pivot.x) * size, (0.5f - pivot.y) * size);
    // For the settings button, pivot {0, 1}, offset {30, -168} and size 92 give the centre {30 +
    // 46, -168 - 46} = {76, -214}. The centre is measured from the button's own anchor, so the
    // icon must use that anchor too.
    Place(icon, anchor, {0.5f, 0.5f}, centre, {size * 0.62f, size * 0.62f});
    auto& image = icon.AddComponent<engine::UIImage>();
    image.sprite = sprite;
    if (iconOut) *iconOut = &image;
    return button;
}

engine::UIText& Text(engine::Object& parent, const std::string& name, engine::Vec2 offset, engine::Vec2 size,
                     float fontSize, const std::string& text) {
    engine::Object& o = parent.AddChild(name);
    Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
    auto& t = o.AddComponent<engine::UIText>();
    t.fontSize = fontSize;
    t.text = text;
    return t;
}

// Carries pointers to one row's controls from VolumeRow to the wiring of the panel logic. It owns
// nothing; the components belong to the objects they were added to.
struct Row {
    engine::UIButton* down = nullptr;
    engine::UIButton* up = nullptr;
    engine::UIText* value = nullptr;
};

// One volume row of the card: a label, then "-", the value and "+".
Row VolumeRow(engine::Object& card, const std::string& what, const std::string& label, float y) {
    Row row;
    engine::Object& well = card.AddChild(what + "Well");
    // y is the height of the buttons and the value; the well is centred 14 above it to take in the
    // label as well. For y = 160 the well spans 104 to 244 and the label 196 to 240.
    Place(well, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, y + 14.f}, {380.f, 140.f});
    well.AddComponent<engine::UIImage>().colour = kWell;
    Text(card, what + "Label", {0.f, y + 58.f}, {300.f, 44.f}, 34.f, label);
    row.down =
        &IconButton(card, what + "Down", {0.5f, 0.5f}, {0.5f, 0.5f}, {-130.f, y}, 84.f, "minus", kAmber);
    row.value = &Text(card, what + "Value", {0.f, y}, {150.f, 70.f}, 50.f, "100%");
    row.up = &IconButton(card, what + "Up", {0.5f, 0.5f}, {0.5f, 0.5f}, {130.f, y}, 84.f, "plus", kAmber);
    return row;
}
}  // namespace

void BuildAudioGlobal(engine::Object& global, const GameAssets& assets) {
    const AudioAssets& audio = assets.audio;
    auto& feature = global.AddComponent<game::AudioFeature>();
    feature.settings = audio.settings;
    global.AddComponent<game::AudioDebugLogic>();
    // Each source sits on a child object of its own, and the feature keeps plain pointers to them.
    // The children must therefore live as long as the feature, which being under the same global
    // object provides.
    for (int i = 0; i < audio.soundSources; ++i)
        feature.soundsAudioSources.push_back(
            &global.AddChild("SoundSource" + std::to_string(i)).AddComponent<engine::AudioSource>());
    for (int i = 0; i < audio.trackSources; ++i)
        feature.tracksAudioSources.push_back(
            &global.AddChild("TrackSource" + std::to_string(i)).AddComponent<engine::AudioSource>());
}

void BuildAudioScene(engine::Scene& scene, const GameAssets& assets) {
    scene.CreateObject("GameSounds").AddComponent<game::GameSoundsLogic>();

    engine::Object& ui = scene.CreateObject("SettingsUI");
    ui.SetLayer(engine::PhysicsLayers::NameToLayer("UI"));
    auto& refs = ui.AddComponent<game::AudioSwitchViewRefs>();
    // Beside the haptics switch at the top left, under it: the level text
    // takes the top centre.
    engine::UIImage* btnIcon = nullptr;
    // The starting icon name comes from refs, so that component has to exist before the button.
    // The icon's image is returned through btnIcon, since the function's result is the button.
    auto& btn = IconButton(ui, "SettingsBtn", {0.f, 1.f}, {0.f, 1.f}, {30.f, -168.f}, 92.f, refs.spriteOn,
                           kGreen, &btnIcon);
    refs.btn = &btn;
    refs.btnImage = btnIcon;

    // The panel: a dimmed backdrop that swallows presses, and a card.
    engine::Object& panel = ui.AddChild("SettingsPanel");
    // Much larger than the card, so that the backdrop reaches past the screen edges.
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {4000.f, 4000.f});
    panel.AddComponent<engine::UIImage>().colour = {0.05f, 0.08f, 0.15f, 0.62f};
    auto& view = panel.AddComponent<engine::UIView>();
    view.hideDuration = 0.15f;
    refs.view = &view;
    engine::Object& card = panel.AddChild("Card");
    // Rows from the top: the title, music, sound, a free row for other
    // options (share and rate), the close control.
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 10.f}, {440.f, 640.f});
    card.AddComponent<engine::UIImage>().colour = kCard;
    Text(card, "Title", {0.f, 278.f}, {360.f, 64.f}, 50.f, "SETTINGS");
    // The music well spans 104 to 244, just below the title's lower edge at 246, and the sound
    // well -66 to 74. The close button's top is at -245 + 44 = -201, which leaves 135 units for
    // the free row.
    const Row music = VolumeRow(card, "Music", "MUSIC", 160.f);
    const Row sound = VolumeRow(card, "Sound", "SOUND", -10.f);
    auto& close =
        IconButton(card, "SettingsClose", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -245.f}, 88.f, "check", kGreen);

    // Sits on the SettingsUI object and not on the panel, so the object that carries it is not the
    // one deactivated below.
    auto& logic = ui.AddComponent<game::SettingsPanelLogic>();
    // These are raw pointers to components made earlier, so adding further components must not
    // move existing ones.
    logic.switchView = &refs;
    logic.musicDown = music.down;
    logic.musicUp = music.up;
    logic.musicValue = music.value;
    logic.soundDown = sound.down;
    logic.soundUp = sound.up;
    logic.soundValue = sound.value;
    logic.closeBtn = &close;
    // Done last, after all children and links are in place, so that the panel starts closed.
    panel.SetActive(false);
}

}  // namespace content
