/*
 * Turns the visibility of the hint overlays into an ordered log and a signal to hold off touching.
 * OnTrigger queues the hints that are due, and Look compares each overlay with its state at the
 * previous call, logs the ones that have just appeared and drops them from the queue. Hints that
 * stay queued too long are logged as missing, so the wait can't last forever while a view exists.
 */
#include "tools/autoplay/HintWatch.h"

#include <algorithm>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/hotwire/ChipReplacement.h"
#include "game/onboarding/OBController.h"
#include "game/onboarding/OBView.h"

namespace tools {

const char* HintWatch::Name(game::OnBoardingType type) {
    using T = game::OnBoardingType;
    switch (type) {
        case T::StartMission:
            return "StartMission";
        case T::SlimJimDoor:
            return "SlimJimDoor";
        case T::BreakDoorWindow:
            return "BreakDoorWindow";
        case T::UnscrewLid:
            return "UnscrewLid";
        case T::WedgeLid:
            return "WedgeLid";
        case T::HighlightTimeline:
            return "HighlightTimeline";
        case T::ignitionJam:
            return "ignitionJam";
        case T::cutCables:
            return "cutCables";
        case T::cableDrag:
            return "cableDrag";
        case T::CircleHack:
            return "CircleHack";
        case T::ChipReplacement:
            return "ChipReplacement";
        case T::blowtorch:
            return "blowtorch";
        case T::SliderHack:
            return "SliderHack";
        case T::PipePuzzle:
            return "PipePuzzle";
    }
    return "?";
}

// A type already queued is not added again, otherwise one absent hint would be logged as missing
// twice.
void HintWatch::OnTrigger(engine::Engine& engine, game::OnBoardingType type) {
    if (game::OBController::IsDue(engine.prefs(), type) &&
        std::find(due_.begin(), due_.end(), type) == due_.end())
        due_.push_back(type);
}

void HintWatch::Look(engine::Engine& engine) {
    auto* view = engine.scenes.FindObjectOfType<game::OBView>();
    // Another view starts with everything marked as hidden, so hints already up on it are logged
    // as new.
    if (view != view_.get()) {
        view_ = view;
        up_.fill(false);
    }
    if (!view) {
        due_.clear();
        return;
    }
    const auto* chip = engine.scenes.FindObjectOfType<game::ChipOBController>();
    // Counted down before the loop, so a hint that appears in this call keeps its full linger:
    // with 3 frames, Waiting holds after this call and the next two.
    if (lingerLeft_ > 0)
        --lingerLeft_;
    const engine::GameObject* steps[] = {
        chip ? chip->step1.get() : nullptr, chip ? chip->step2.get() : nullptr,
        chip ? chip->step3.get() : nullptr, chip ? chip->step4.get() : nullptr};
    for (int i = 0; i < kPictures; ++i) {
        bool up = false;
        // Indices 0 to 13 are the enum's own values and 14 to 17 the chip steps, so i = 14 reads
        // steps[0] and is logged as ChipStep1.
        if (i < 14) {
            up = view->IsShown(static_cast<game::OnBoardingType>(i));
        } else {
            const engine::GameObject* step = steps[i - 14];
            up = step && step->activeInHierarchy();
        }
        auto& was = up_[static_cast<std::size_t>(i)];
        if (up && !was) {
            lingerLeft_ = linger_;
            shown_.push_back(i < 14 ? std::string(Name(static_cast<game::OnBoardingType>(i)))
                                    : "ChipStep" + std::to_string(i - 13));
        }
        was = up;
    }
    due_.erase(std::remove_if(due_.begin(), due_.end(),
                              [&](game::OnBoardingType t) { return view->IsShown(t); }),
               due_.end());
    if (due_.empty()) {
        // One counter serves the whole queue: the 31st call in a row with something still due
        // reports all that is left.
        waited_ = 0;
    } else if (++waited_ > kPatience) {
        for (game::OnBoardingType t : due_)
            shown_.push_back(std::string("missing:") + Name(t));
        due_.clear();
        waited_ = 0;
    }
}

// The overlay states and the linger setting are kept, so a hint still on screen is not logged a
// second time.
void HintWatch::Forget() {
    due_.clear();
    lingerLeft_ = 0;
    waited_ = 0;
    shown_.clear();
}

}  // namespace tools
