#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: the garage home menu comes later.
class HomeViewController : public engine::Component {
public:
    void HideLoading(float /*delay*/) {}
};

}  // namespace game
