#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace game {

// Not built yet: the top bar comes later.
class TopViewController : public engine::Component {
public:
    std::string cashText;
    void Init(const std::string& currCash) { cashText = currCash; }
};

}  // namespace game
