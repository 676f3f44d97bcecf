#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"

namespace engine {
class Transform;
}

namespace game {

// Where the praise pop-ups appear and which ones there are.
class MessagesView : public engine::Component {
public:
    engine::Handle<engine::Transform> point;
    engine::Handle<engine::Transform> point2;
    std::vector<const engine::Template*> messages;
};

}  // namespace game
