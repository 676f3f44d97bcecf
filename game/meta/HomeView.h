#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

// The garage home screen's controls: the start, garage, collection and crew buttons with their
// badges, the crew lock, the garage roof and the loading cover.
class HomeView : public engine::Component {
public:
    engine::Handle<engine::GameObject> bg;
    engine::Handle<engine::Button> startBtn;
    engine::Handle<engine::Button> garageBtn;
    engine::Handle<engine::Button> collectionBtn;
    engine::Handle<engine::Button> crewBtn;
    engine::Handle<engine::GameObject> crewLockObj;
    engine::Handle<engine::GameObject> crewIconObj;  // stands where the lock was, once it goes
    engine::Handle<engine::GameObject> garageBadgeObj;
    engine::Handle<engine::GameObject> collectionBadgeObg;  // named as authored
    engine::Handle<engine::GameObject> crewBadgeObj;
    engine::Handle<engine::GameObject> garageRoof;
    engine::Handle<engine::GameObject> loadingScreen;

    void Show();
    void Hide();
};

}  // namespace game
