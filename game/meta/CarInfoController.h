#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

class CarInfoView;

// The car information pop-up: shown and hidden on request, nothing more.
class CarInfoController : public engine::Component {
public:
    // Authored.
    engine::Handle<CarInfoView> view;

    void Show();
    void Hide();
};

}  // namespace game
