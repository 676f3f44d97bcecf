#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// The toast that celebrates a filled progress bar with the unlock's icon and name and a claim
// button.
class UnlockToastView : public engine::Component {
public:
    engine::Handle<engine::Button> claimBtn;
    engine::Handle<engine::Image> unlockIcon;
    engine::Handle<engine::Text> unlockName;

    // Activate and deactivate the toast's own object.
    void Show();
    void Hide();
};

}  // namespace game
