#include "content/screens/EngineStartScreen.h"

#include "content/screens/ScreenKit.h"
#include "engine/scene/GameObject.h"

namespace content {

using engine::GameObject;
using namespace screenkit;

GameObject& BuildEngineStartScreen(GameObject& ui) {
    const engine::Sprite* pill = Rounded(ui, "menu_pill", 36);
    GameObject& root = Stretch(ui, "EngineStartView");
    // Hung from the top just under the falling penalty numbers' column (which ends about 570
    // units down), whatever the screen's height, and above the praise below the work.
    GameObject& banner = Ui(root, "Banner", {0.5f, 1}, {860, 230}, {0, -590}, {0.5f, 1});
    Paint(banner, pill, kPanel);
    Paint(Ui(banner, "Edge", {0.5f, 0}, {700, 6}, {0, 14}, {0.5f, 0}), pill, kGo);
    GameObject& badge = Ui(banner, "Badge", {0, 0.5f}, {150, 150}, {50, 0}, {0, 0.5f});
    Paint(badge, Builtin(ui, "circle"), {kGo.r, kGo.g, kGo.b, 0.25f});
    Paint(Ui(badge, "Icon", {0.5f, 0.5f}, {104, 104}), Builtin(ui, "car"), kGo);
    Label(Ui(banner, "Title", {0, 0.5f}, {620, 110}, {220, 30}, {0, 0.5f}), "ENGINE STARTED!", 68,
          kWhite, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft);
    Label(Ui(banner, "Hint", {0, 0.5f}, {620, 70}, {222, -52}, {0, 0.5f}), "Get ready to drive", 42,
          kMuted, engine::FontStyle::Normal, engine::TextAnchor::MiddleLeft);
    root.SetActive(false);
    return root;
}

}  // namespace content
