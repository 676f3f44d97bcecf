#pragma once

namespace engine {
class GameObject;
}

namespace game {
class MessagesController;
}

namespace content {

// The praise pop-ups: their two spots under the UI canvas and their templates ("Praise..."),
// registered once; wired into `controller`.
void BuildMessagesScreen(engine::GameObject& ui, game::MessagesController& controller);

}  // namespace content
