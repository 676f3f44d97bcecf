#pragma once

#include <string>
#include <string_view>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIEvent.h"

namespace game {

// Turns the animation events of the animator on its object into calls: "CashViewClose" goes
// out on the bus, any other name to the authored listeners.
class AnimationEventSender : public engine::Component, public engine::AnimationEventReceiver {
public:
    engine::UIEvent<const std::string&> eventListeners;

    void SendEvent(const std::string& name);
    void CashViewClose();

    void OnAnimationEvent(std::string_view name) override;
};

}  // namespace game
