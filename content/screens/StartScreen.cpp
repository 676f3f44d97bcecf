/*
 * Builds the opening title card: an opaque backdrop, a glow behind a car, the title and tagline,
 * and a button to continue. The view gets the music manager and the button, and the controller
 * gets the view, whether or not the card is going to be shown. A stored preference then decides if
 * the root starts active.
 */
#include "content/screens/StartScreen.h"

#include "content/screens/ScreenKit.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/core/MusicManager.h"
#include "game/core/PrefKeys.h"
#include "game/meta/StartScreenController.h"
#include "game/meta/StartScreenView.h"

namespace content {

using engine::GameObject;
using namespace screenkit;

void BuildStartScreen(GameObject& ui, game::StartScreenController& controller,
                      game::MusicManager& music) {
    const engine::Sprite* panel = Rounded(ui, "menu_panel", 48);

    GameObject& root = Stretch(ui, "StartScreen");
    // Alpha 1 and catching touches: nothing beneath the card shows through or can be tapped while
    // it is up.
    Paint(root, nullptr, {0.03f, 0.04f, 0.1f, 1}, true);
    auto& view = root.AddComponent<game::StartScreenView>();
    view.musicManager = &music;

    Paint(Ui(root, "Glow", {0.5f, 0.5f}, {760, 760}, {0, 260}), Builtin(ui, "circle"),
          {0.3f, 0.36f, 0.6f, 0.18f});
    Paint(Ui(root, "Car", {0.5f, 0.5f}, {560, 300}, {0, 300}), Builtin(ui, "car"), kGold);
    Label(Ui(root, "Title", {0.5f, 0.5f}, {1000, 200}, {0, 20}), "JOYRIDE", 170, kWhite);
    Label(Ui(root, "Tagline", {0.5f, 0.5f}, {900, 80}, {0, -110}), "Every car has a way in.", 48,
          kMuted, engine::FontStyle::Normal);
    view.continueButton = &MakeButton(root, "Continue", {0.5f, 0}, {760, 160}, {0, 300}, panel, kGo,
                                      "TAP TO START", 64);

    controller.view = &view;
    // Only a run that will call Init ever takes it down; any other entry never sees it.
    const bool firstMission =
        game::ReadPref(ui.scene().engine().prefs(), game::PrefKeys::missionStartOB) == 0;
    // A stored value of 0 shows the card; any other value leaves it built and wired but inactive.
    root.SetActive(firstMission);
}

}  // namespace content
