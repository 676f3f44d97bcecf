#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// The VIP client's offer on the mission brief: their car for a rewarded video, or no thanks.
class VIPView : public engine::Component {
public:
    engine::Handle<engine::Image> carImg;
    engine::Handle<engine::Button> takeJobBtn;
    engine::Handle<engine::Button> noThanksBtn;
    engine::Handle<engine::Text> cashTxt;
};

}  // namespace game
