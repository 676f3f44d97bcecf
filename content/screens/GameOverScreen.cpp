/*
 * Builds the lost-mission panel as a dim backdrop with a card on it, and records the backdrop and
 * the retry button in a view for the controller. No press handler is attached here; the button is
 * only made and handed over through the view.
 */
#include "content/screens/GameOverScreen.h"

#include "content/screens/ScreenKit.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/meta/GameOverController.h"
#include "game/meta/GameOverView.h"

namespace content {

using engine::GameObject;
using namespace screenkit;

void BuildGameOverScreen(GameObject& ui, game::GameOverController& controller) {
    const engine::Sprite* panel = Rounded(ui, "menu_panel", 48);
    const engine::Sprite* pill = Rounded(ui, "menu_pill", 36);

    GameObject& root = Stretch(ui, "GameOver");
    auto& view = root.AddComponent<game::GameOverView>();

    // The dim backdrop takes every touch: only the retry button is live.
    GameObject& bg = Stretch(root, "Bg");
    Paint(bg, nullptr, kDim, true);
    bg.AddComponent<engine::CanvasGroup>();
    view.bg = &bg;

    GameObject& card = Ui(bg, "Panel", {0.5f, 0.5f}, {920, 900}, {0, 40});
    Paint(card, panel, kPanel, true);
    Paint(Ui(card, "Edge", {0.5f, 1}, {800, 6}, {0, -10}, {0.5f, 1}), pill, kAlarm);

    // The blocks are stacked down from the card's top edge: the disc covers 70 to 270, the title
    // 290 to 430, and the reason starts at 430, so changing one height means moving those below
    // it.
    GameObject& siren = Ui(card, "Siren", {0.5f, 1}, {200, 200}, {0, -70}, {0.5f, 1});
    Paint(siren, Builtin(ui, "circle"), {0.92f, 0.28f, 0.28f, 0.22f});
    Paint(Ui(siren, "Icon", {0.5f, 0.5f}, {120, 120}), Builtin(ui, "cross"), kAlarm);

    Label(Ui(card, "Title", {0.5f, 1}, {860, 140}, {0, -290}, {0.5f, 1}), "BUSTED!", 120, kWhite);
    Label(Ui(card, "Reason", {0.5f, 1}, {780, 160}, {0, -430}, {0.5f, 1}),
          "The alarm ran out before the engine started. Same car, another try.", 46, kMuted,
          engine::FontStyle::Normal);

    view.replayBtn = &MakeButton(card, "ReplayBtn", {0.5f, 0}, {780, 170}, {0, 150}, panel, kGo,
                                 "TRY AGAIN", 76);

    // The root stays active with its view, and the backdrop is what has to be switched on to show
    // the panel.
    bg.SetActive(false);
    controller.view = &view;
}

}  // namespace content
