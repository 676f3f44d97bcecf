/*
 * Starts the named scene loading at once, holds back its activation for waitTime seconds, then
 * permits it and calls onLoaded if set.
 */
#include "game/flow/GameLoader.h"

#include "engine/platform/Engine.h"
#include "engine/scene/SceneManager.h"

namespace game {

void GameLoader::Start() {
    StartCoroutine(Load(), "GameLoader.Load");
}

engine::Task GameLoader::Load() {
    auto load = engine().scenes.LoadSceneAsync(sceneName);
    load->allowSceneActivation = false;
    co_await engine::WaitSeconds(waitTime);
    load->allowSceneActivation = true;
    if (onLoaded)
        onLoaded();
}

}  // namespace game
