#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

class CarInfoView;

// The car information pop-up: shown on request, hidden by its close button or on request.
class CarInfoController : public engine::Component {
public:
    // Authored.
    engine::Handle<CarInfoView> view;

    void Start() override;

    void Show();
    void Hide();
};

}  // namespace game
