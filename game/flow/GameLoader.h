#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace game {

// A plain background loader: loads a scene, waits, lets it take over and says so.
class GameLoader : public engine::Component {
public:
    std::string sceneName = "Game";
    float waitTime = 3;
    std::function<void()> onLoaded;

    void Start() override;

private:
    engine::Task Load();
};

}  // namespace game
