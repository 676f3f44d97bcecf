#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"

namespace game {

class StartScreenView;

// The start screen of a run whose first-mission hint is still to come: it closes itself and
// hands over to the mission brief.
class StartScreenController : public engine::Component {
public:
    static constexpr float kCloseDelay = 0.1f;
    static constexpr int kCloseClip = 3;

    engine::Handle<StartScreenView> view;  // authored

    // By the game manager on such a run: the top bar loads its values and stays hidden, the
    // screen hides, and a moment later StartScreenClosed opens the brief.
    void Init();

private:
    engine::Task CloseAfterDelay();
};

}  // namespace game
