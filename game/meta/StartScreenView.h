#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
}

namespace game {

class MusicManager;

// The first run's title card; shown and hidden on its own object.
class StartScreenView : public engine::Component {
public:
    engine::Handle<engine::Button> continueButton;  // not driven: the screen closes by itself
    engine::Handle<MusicManager> musicManager;

    void Show();
    void Hide();
};

}  // namespace game
