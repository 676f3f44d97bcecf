#include "content/screens/SettingsScreen.h"

#include "content/screens/PauseScreen.h"
#include "content/screens/ScreenKit.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/meta/SettingsController.h"
#include "game/meta/SettingsView.h"

namespace content {

namespace {

using engine::GameObject;
using namespace screenkit;

// Rows are 170 apart and 146 high, leaving a gap of 24. Their tops lie at -230, -400 and -570, so
// the last ends 716 below the card's top. A fourth would start at -740 and run into the privacy
// button, which spans 780 to 880.
constexpr float kRowHeight = 170;
constexpr float kFirstRowY = -230;
constexpr float kKnob = 84;

struct Switch {
    engine::Button* button;
    engine::Slider* slider;
};

// A full-width row that takes the tap (the switch's own graphics let touches through), with an
// on/off switch at its right drawn as a slider: a dark track, a green fill up to the value and a
// white knob riding on it.
Switch MakeSwitchRow(GameObject& card, const char* name, const char* caption, int row,
                     const engine::Sprite* tile, const engine::Sprite* pill) {
    GameObject& go = Ui(card, name, {0.5f, 1}, {800, kRowHeight - 24},
                        {0, kFirstRowY - static_cast<float>(row) * kRowHeight}, {0.5f, 1});
    Paint(go, tile, kTile, true);
    auto& button = go.AddComponent<engine::Button>();
    Label(Ui(go, "Caption", {0, 0.5f}, {460, 90}, {60, 0}, {0, 0.5f}), caption, 54, kWhite,
          engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft);

    GameObject& track = Ui(go, "Toggle", {1, 0.5f}, {200, 100}, {-40, 0}, {1, 0.5f});
    Paint(track, pill, kOff);
    auto& slider = track.AddComponent<engine::Slider>();
    // The slider is a display only; input goes through the row's button.
    slider.draggable = false;
    GameObject& fill = Stretch(track, "Fill");
    Paint(fill, pill, kGo);
    slider.fillRect = fill.GetComponent<engine::RectTransform>();
    // The inset is 84 / 2 + 8 = 50, which leaves a 100 wide span inside the 200 wide track. A knob
    // centred at either end of it stays 8 clear of the track's edge.
    GameObject& area = Stretch(track, "HandleArea", kKnob / 2 + 8);
    GameObject& knob = Ui(area, "Knob", {0, 0.5f}, {kKnob, kKnob});
    Paint(knob, Builtin(card, "circle"), kWhite);
    slider.handleRect = knob.GetComponent<engine::RectTransform>();
    return {&button, &slider};
}

}  // namespace

void BuildSettingsScreen(GameObject& ui, game::SettingsController& controller) {
    const engine::Sprite* panel = Rounded(ui, "menu_panel", 48);
    const engine::Sprite* tile = Rounded(ui, "menu_tile", 36);
    const engine::Sprite* pill = Rounded(ui, "menu_pill", 50);

    GameObject& root = Stretch(ui, "Settings");
    // A panel of its own over every screen and overlay of the game, the pause panel too.
    root.AddComponent<engine::Canvas>().sortingOrder = kPauseCanvasOrder + 1;
    auto& view = root.AddComponent<game::SettingsView>();

    GameObject& holder = Stretch(root, "Holder");
    Paint(holder, nullptr, kDim, true);
    view.holder = &holder;

    GameObject& card = Ui(holder, "Panel", {0.5f, 0.5f}, {920, 940}, {0, 40});
    Paint(card, panel, kPanel, true);
    Paint(Ui(card, "Edge", {0.5f, 1}, {800, 6}, {0, -10}, {0.5f, 1}), pill, kPanelEdge);
    Label(Ui(card, "Title", {0.5f, 1}, {700, 120}, {0, -60}, {0.5f, 1}), "SETTINGS", 84, kWhite);

    // In the title's row, clear of the accent line along the top.
    view.closeBtn = &MakeButton(card, "CloseBtn", {1, 1}, {104, 104}, {-92, -120},
                                Builtin(ui, "circle"), kTile, "", 10);
    view.closeBtn->backKey = true;
    Paint(Ui(view.closeBtn->gameObject(), "Cross", {0.5f, 0.5f}, {56, 56}), Builtin(ui, "cross"),
          kWhite);

    const Switch rumble = MakeSwitchRow(card, "Rumble", "VIBRATION", 0, tile, pill);
    const Switch sound = MakeSwitchRow(card, "Sound", "SOUND", 1, tile, pill);
    const Switch music = MakeSwitchRow(card, "Music", "MUSIC", 2, tile, pill);
    view.rumbleBtn = rumble.button;
    view.rumbleToggle = rumble.slider;
    view.soundBtn = sound.button;
    view.soundToggle = sound.slider;
    view.musicBtn = music.button;
    view.musicToggle = music.slider;

    view.privacyBtn = &MakeButton(card, "PrivacyBtn", {0.5f, 0}, {520, 100}, {0, 110}, pill,
                                  {1, 1, 1, 0.08f}, "Privacy & data", 42);

    holder.SetActive(false);
    controller.view = &view;
}

}  // namespace content
