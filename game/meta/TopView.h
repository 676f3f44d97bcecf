#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

// The top bar's controls: the cash balance, the progress bar towards the next unlock with that
// unlock's icon at its end, and the settings button.
class TopView : public engine::Component {
public:
    engine::Handle<engine::GameObject> bg;
    // Two filled images: the fill animation writes both, Init and showing only `progress`.
    engine::Handle<engine::Image> mirrorProgress;
    engine::Handle<engine::Image> progress;
    engine::Handle<engine::Text> cashTxt;
    // Always the same icon.
    engine::Handle<engine::Image> nextUnlock;
    engine::Handle<engine::Image> mirrorNextUnlock;
    engine::Handle<engine::Button> settingsButton;

    void Show();
    void Hide();
    // Both fill images at once.
    void SetFills(float amount);
    void SetIcons(const engine::Sprite* icon);
    // The progress image's fill; 0 without one.
    float Fill() const;
};

}  // namespace game
