#pragma once

#include <functional>
#include <utility>

#include "engine/scene/Component.h"

namespace game {

// The data-consent dialog of the start-up scene.
// Not built yet: its panels come later. Until then it closes at once, which is what the dialog
// does when no consent question applies to the player.
class GDPR : public engine::Component {
public:
    void ShowGDPR(std::function<void()> onClosed) {
        if (onClosed)
            onClosed();
    }
};

}  // namespace game
