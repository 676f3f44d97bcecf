#pragma once

#include <string>
#include <vector>

#include "game/core/GameEvents.h"

namespace testutil {

// The names of the bus's messages of the kinds asked for, in the order they were published.
// Its subscriptions last until the bus is disposed, which the suites do in their teardown.
struct MessageRecorder {
    std::vector<std::string> names;

    template <class T>
    void Record(const char* name) {
        game::GameEvents::Receive<T>()
            ->Subscribe([this, name] { names.emplace_back(name); })
            .Release();
    }
};

}  // namespace testutil
