#pragma once

#include <string>
#include <string_view>

namespace engine {

class Input;

// Sees every frame at the point where its input is complete and not yet taken (after the
// platform's events and a scripted player's touches, before the input's frame begins), and every
// answer from outside the game's own state (a service's reply, a reading of the wall clock). A
// recorder keeps them; a replay puts the recorded ones in their place.
class FrameTap {
public:
    virtual ~FrameTap() = default;
    // `frame` counts from 1; `realDelta` is what the frame was stepped with.
    virtual void BeforeInput(long long frame, float realDelta, Input& input) = 0;
    // The value to use for `channel` on this frame: `live` when recording, the recorded one when
    // replaying.
    virtual std::string Answer(std::string_view channel, std::string live) = 0;
};

}  // namespace engine
