#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/core/OnBoardingType.h"

namespace engine {
class Engine;
}

namespace game {
class OBView;
}

namespace tools {

// What the autoplay player sees of the hints: every overlay that comes up, in order, and the
// wait for a hint that is due, so that the first touch of a mini-game comes once its hint is up
// (and is the touch that dismisses it).
class HintWatch {
public:
    // Frames a due hint may take to come up before it counts as missing.
    static constexpr int kPatience = 30;

    // A trigger was published: remembered when the saved hints say it will show.
    void OnTrigger(engine::Engine& engine, game::OnBoardingType type);
    // After each frame's Update.
    void Look(engine::Engine& engine);
    // A due hint has not come up yet, or one that just did is being read: no touch until then.
    bool Waiting() const { return !due_.empty() || lingerLeft_ > 0; }
    // Frames to look at each hint that comes up before touching (0: touch at once).
    void SetLinger(int frames) { linger_ = frames; }
    // Since the last Forget: the hints that came up ("SlimJimDoor", "ChipStep1", ...), and
    // "missing:" with the name of each due one that never did.
    const std::vector<std::string>& shown() const { return shown_; }
    void Forget();

    static const char* Name(game::OnBoardingType type);

private:
    static constexpr int kPictures = 14 + 4;  // the hints and the chip walkthrough's steps

    engine::Handle<game::OBView> view_;
    std::array<bool, kPictures> up_{};
    std::vector<game::OnBoardingType> due_;
    int waited_ = 0;
    int linger_ = 0;
    int lingerLeft_ = 0;
    std::vector<std::string> shown_;
};

}  // namespace tools
