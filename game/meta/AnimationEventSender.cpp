/*
 * Routes animator events by name: the dispatch table is tried first, and a name it does not hold
 * goes to eventListeners.
 */
#include "game/meta/AnimationEventSender.h"

#include "game/core/GameEvents.h"

namespace game {

void AnimationEventSender::SendEvent(const std::string& name) {
    eventListeners.Invoke(name);
}

void AnimationEventSender::CashViewClose() {
    GameEvents::Publish(GameEvents::CashViewClose{});
}

void AnimationEventSender::OnAnimationEvent(std::string_view name) {
    // A name added to this table no longer reaches the listeners.
    if (!engine::DispatchAnimationEvent(name, *this,
                                        {{"CashViewClose", &AnimationEventSender::CashViewClose}}))
        SendEvent(std::string(name));
}

}  // namespace game
