/*
 * Builds two hidden cards, the pause menu and the question whether to quit, on one canvas and
 * hands their buttons and backdrops to a PauseView. Card gives back two objects: the card itself,
 * to be filled with captions and buttons, and through its last parameter the backdrop, which is
 * what has to be switched on and off. No click handlers are attached here; the controller gets the
 * view at the very end, once its pointers are set.
 */
#include "content/screens/PauseScreen.h"

#include "content/screens/ScreenKit.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/meta/PauseController.h"
#include "game/meta/PauseView.h"

namespace content {

using engine::GameObject;
using namespace screenkit;

namespace {

// A dim backdrop taking every touch, with a card in the middle and its title.
GameObject& Card(GameObject& root, const char* name, float height, const char* title,
                 float titleSize, engine::Color edge, GameObject*& bg) {
    const engine::Sprite* panel = Rounded(root, "menu_panel", 48);
    const engine::Sprite* pill = Rounded(root, "menu_pill", 36);
    bg = &Stretch(root, name);
    Paint(*bg, nullptr, kDim, true);
    GameObject& card = Ui(*bg, "Panel", {0.5f, 0.5f}, {860, height}, {0, 40});
    Paint(card, panel, kPanel, true);
    // 740 on a card 860 wide leaves 60 free at each side.
    Paint(Ui(card, "Edge", {0.5f, 1}, {740, 6}, {0, -10}, {0.5f, 1}), pill, edge);
    Label(Ui(card, "Title", {0.5f, 1}, {780, 130}, {0, -60}, {0.5f, 1}), title, titleSize, kWhite);
    // Hidden from the start, and with it the buttons that the caller adds to the card afterwards,
    // since they are under this backdrop.
    bg->SetActive(false);
    return card;
}

}  // namespace

void BuildPauseScreen(GameObject& ui, game::PauseController& controller) {
    const engine::Sprite* panel = Rounded(ui, "menu_panel", 48);
    const engine::Sprite* pill = Rounded(ui, "menu_pill", 36);

    GameObject& root = Stretch(ui, "Pause");
    // Over the game's overlays (the phone's screen, the hints), under the settings.
    root.AddComponent<engine::Canvas>().sortingOrder = kPauseCanvasOrder;
    auto& view = root.AddComponent<game::PauseView>();

    GameObject* pauseBg = nullptr;
    GameObject& pause = Card(root, "PauseBg", 860, "PAUSED", 96, kGold, pauseBg);
    Label(Ui(pause, "Caption", {0.5f, 1}, {760, 70}, {0, -190}, {0.5f, 1}),
          "The alarm waits for you.", 44, kMuted, engine::FontStyle::Normal);
    view.resumeBtn =
        &MakeButton(pause, "ResumeBtn", {0.5f, 1}, {700, 150}, {0, -330}, panel, kGo, "RESUME", 70);
    view.resumeBtn->backKey = true;
    view.settingsBtn = &MakeButton(pause, "SettingsBtn", {0.5f, 1}, {700, 130}, {0, -510}, pill,
                                   kTile, "SETTINGS", 54);
    // Buttons are placed by their middles: SETTINGS spans -445 to -575 and this one -605 to -735,
    // which leaves 125 to the card's foot at -860.
    view.quitBtn = &MakeButton(pause, "QuitBtn", {0.5f, 1}, {700, 130}, {0, -670}, pill, kOff,
                               "QUIT TO HOME", 54);
    view.pauseBg = pauseBg;

    GameObject* quitBg = nullptr;
    GameObject& quit = Card(root, "QuitBg", 680, "QUIT JOYRIDE?", 80, kAlarm, quitBg);
    Label(Ui(quit, "Caption", {0.5f, 1}, {760, 70}, {0, -200}, {0.5f, 1}),
          "Your garage and cash are saved.", 44, kMuted, engine::FontStyle::Normal);
    view.quitNoBtn =
        &MakeButton(quit, "StayBtn", {0.5f, 1}, {700, 150}, {0, -350}, panel, kGo, "STAY", 70);
    // The back key answers STAY, so pressing it never confirms quitting.
    view.quitNoBtn->backKey = true;
    view.quitYesBtn = &MakeButton(quit, "QuitBtn", {0.5f, 1}, {700, 130}, {0, -530}, pill,
                                  kAlarmDeep, "QUIT", 54);
    view.quitBg = quitBg;

    controller.view = &view;
}

}  // namespace content
