#include "content/screens/SaveNotice.h"

#include <string>

#include "content/screens/ScreenKit.h"
#include "engine/platform/Engine.h"
#include "engine/prefs/FilePrefs.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

using namespace screenkit;

// Shows its panel while the last save failed. It looks at one flag a frame and changes nothing
// until the state does.
class SaveNoticeWatcher : public engine::Component {
public:
    const engine::FilePrefs* prefs = nullptr;
    engine::GameObject* panel = nullptr;

    void Update() override {
        const bool failing = prefs && !prefs->saveError().empty();
        if (panel && failing != panel->activeSelf())
            panel->SetActive(failing);
    }
};

}  // namespace

void BuildSaveNotice(engine::Engine& engine, const engine::FilePrefs& prefs) {
    engine::Scene* scene = engine.scenes.GetActiveScene();
    if (!scene)
        return;
    engine::GameObject& root = scene->CreateGameObject("SaveNotice");
    auto& canvas = root.AddComponent<engine::Canvas>();
    // Above every screen of the game.
    canvas.sortingOrder = 1000;
    engine::GameObject& panel = Ui(root, "Panel", {0.5f, 1}, {1000, 64}, {0, -8}, {0.5f, 1});
    Paint(panel, Rounded(panel, "SaveNoticeBack", 16), kAlarmDeep);
    Label(Stretch(panel, "Text", 6), "Progress is not being saved", 30, kWhite);
    panel.SetActive(false);
    auto& watcher = root.AddComponent<SaveNoticeWatcher>();
    watcher.prefs = &prefs;
    watcher.panel = &panel;
    scene->manager().DontDestroyOnLoad(root);
}

}  // namespace content
