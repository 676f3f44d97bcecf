#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The ring hack's screen on the phone: the padlock drawn as concentric rings under a key.
class CircleHackView : public engine::Component {
public:
    // Authored.
    engine::Handle<engine::Image> background;
    engine::Handle<engine::Image> lockImage;
    std::vector<engine::Handle<engine::Image>> rings;  // outermost first; the last ones play
    engine::Handle<engine::Image> key;
    engine::Handle<engine::Text> unlockText;  // shown on success

    void Show();
    void Hide();
};

}  // namespace game
