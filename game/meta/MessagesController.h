#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"

namespace engine {
class GameObject;
}

namespace game {

class MessagesView;

// Praise pop-ups: each solved puzzle stage (ShowMessage) puts a random one at one of two spots
// for two seconds. Praise belongs to the puzzle: once the attempt has its result none appears,
// and those still up leave before the result screens can sit under them (at once on a loss,
// whose panel is live that frame; a short fade on a win, well before the getaway).
class MessagesController : public engine::Component {
public:
    static constexpr float kMessageSeconds = 2.0f;
    static constexpr float kLeaveSeconds = 0.2f;

    engine::Handle<MessagesView> view;  // authored

    // Start: the bus of this load exists.
    void Start() override;
    void OnShowMessage();
    // The pills up now (tests look at them).
    const std::vector<engine::Handle<engine::GameObject>>& Live() const { return live_; }

private:
    void OnAttemptOver(bool win);
    void Prune();
    engine::Task DestroyAfter(engine::Handle<engine::GameObject> message, float seconds);
    engine::Task FadeOut(engine::Handle<engine::GameObject> message);

    std::vector<engine::Handle<engine::GameObject>> live_;
};

}  // namespace game
