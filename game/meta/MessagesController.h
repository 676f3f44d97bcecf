#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"

namespace engine {
class GameObject;
}

namespace game {

class MessagesView;

// Praise pop-ups: each solved puzzle stage (ShowMessage) puts a random one at one of two spots
// for two seconds.
class MessagesController : public engine::Component {
public:
    static constexpr float kMessageSeconds = 2.0f;

    engine::Handle<MessagesView> view;  // authored

    // Start: the bus of this load exists.
    void Start() override;
    void OnShowMessage();

private:
    engine::Task DestroyAfter(engine::Handle<engine::GameObject> message, float seconds);
};

}  // namespace game
