#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

// The top bar's logic: the cash balance for now; progress, the count-up and the settings button
// come later.
class TopViewController : public engine::Component {
public:
    // Authored: the balance label of the bar.
    engine::Handle<engine::Text> cashTxt;

    // `currCash` is the standard balance already formatted as text.
    void Init(const std::string& currCash);
};

}  // namespace game
