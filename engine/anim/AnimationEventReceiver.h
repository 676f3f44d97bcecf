#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

namespace engine {

// A component that hears the animation events of the animator on its own object. Every such
// component of the object receives every event, enabled or not, in component order.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view name) = 0;
};

// Calls the member of `self` listed under `name`; false when no entry has that name. Meant for
// OnAnimationEvent:
//     DispatchAnimationEvent(name, *this, {{"CashViewClose",
//     &AnimationEventSender::CashViewClose}});
template <class T>
bool DispatchAnimationEvent(
    std::string_view name, T& self,
    std::initializer_list<std::pair<std::string_view, void (T::*)()>> handlers) {
    for (const auto& [handlerName, handler] : handlers) {
        if (handlerName == name) {
            (self.*handler)();
            return true;
        }
    }
    return false;
}

}  // namespace engine
