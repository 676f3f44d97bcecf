/*
 * Plays a timed break on screen and reports its course through callbacks. Initialize, Load and a
 * failing Show park their answers with a due time, and Update gives them out once unscaled time
 * reaches it. A successful Show starts the count that Update advances and Animate draws. The break
 * ends in Finish, reached from Update at full length or from a tap on the close button.
 */
#include "game/services/SponsorBreak.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void SponsorBreak::Awake() {
    if (closeButton)
        closeButton->onClick.AddListener([this] { OnCloseTapped(); });
    // The authored width is kept as the full one, because Animate overwrites sizeDelta.x during a
    // break.
    if (timeBar)
        timeBarWidth_ = timeBar->sizeDelta.x;
    if (root)
        root->SetActive(false);
}

float SponsorBreak::Now() const {
    return engine().time.unscaledTime();
}

void SponsorBreak::Initialize(std::function<void()> done) {
    init_ = Waiting{Now() + settings.initDelay, std::move(done)};
}

void SponsorBreak::Load(const std::string& /*adUnitId*/, std::function<void(bool loaded)> done) {
    loaded_ = false;
    // A Load made while another waits replaces it, and the earlier callback is never called.
    load_ = Waiting{Now() + settings.loadDelay, [this, done = std::move(done)] {
                        loaded_ = !settings.failLoad;
                        done(loaded_);
                    }};
}

void SponsorBreak::Show(const std::string& /*adUnitId*/, RewardedVideoCallbacks callbacks) {
    // A show uses up the load even when the display fails, so IsReady stays false until a load
    // succeeds again.
    loaded_ = false;
    ++shows_;
    callbacks_ = std::move(callbacks);
    if (settings.failDisplay) {
        // Told in the next frame: the caller fills its slots after this call returns.
        failure_ = Waiting{Now(), [this] {
                               const RewardedVideoCallbacks c = std::exchange(callbacks_, {});
                               if (c.failed)
                                   c.failed(settings.errorCode);
                           }};
        return;
    }
    showing_ = true;
    elapsed_ = 0;
    if (root)
        root->SetActive(true);
    // Draws the state at zero seconds at once, so a close button left visible by the last break is
    // hidden again.
    Animate();
    if (callbacks_.displayed)
        callbacks_.displayed();
}

void SponsorBreak::Update() {
    const float now = Now();
    // Each waiting answer may start another: take it out before calling it.
    for (std::optional<Waiting>* waiting : {&init_, &load_, &failure_}) {
        if (*waiting && now >= (*waiting)->at) {
            const std::function<void()> fn = std::move((*waiting)->fn);
            waiting->reset();
            fn();
        }
    }
    if (!showing_)
        return;
    elapsed_ += engine().time.unscaledDeltaTime();
    if (elapsed_ >= settings.length) {
        Finish(true);
        return;
    }
    Animate();
}

void SponsorBreak::OnCloseTapped() {
    if (!showing_ || elapsed_ < settings.closeAfter)
        return;
    Finish(elapsed_ >= settings.length);
}

void SponsorBreak::Finish(bool paid) {
    // Cleared before the handlers run, so that a Show made from one of them is not undone here.
    showing_ = false;
    if (root)
        root->SetActive(false);
    // The handlers may show the next break: call from a copy.
    const RewardedVideoCallbacks c = std::exchange(callbacks_, {});
    const Reward reward{"sponsor break", 1};
    if (!paid) {
        if (c.dismissed)
            c.dismissed();
        return;
    }
    if (settings.rewardOrder == SponsorBreakSettings::RewardOrder::BeforeDismissal) {
        if (c.rewarded)
            c.rewarded(reward);
        if (c.dismissed)
            c.dismissed();
    } else {
        if (c.dismissed)
            c.dismissed();
        if (c.rewarded)
            c.rewarded(reward);
    }
}

void SponsorBreak::Animate() {
    const float left = std::max(0.0f, settings.length - elapsed_);
    // Rounded up: 4.2 seconds left reads 5, and 0 appears only when no time is left.
    if (countdown)
        countdown->text = std::to_string(static_cast<int>(std::ceil(left)));
    if (closeButton)
        closeButton->gameObject().SetActive(elapsed_ >= settings.closeAfter);
    if (timeBar && settings.length > 0)
        timeBar->sizeDelta.x = timeBarWidth_ * left / settings.length;
    // The getaway car rolls out of the garage, loops round and comes again.
    if (car) {
        // One pass takes 2.5 seconds: at 3.75 seconds t is 0.5 and the car is at x = 0, halfway
        // from -500 to 500.
        const float t = std::fmod(elapsed_, 2.5f) / 2.5f;
        car->SetAnchoredPosition({-500 + 1000 * t, car->anchoredPosition().y});
    }
    if (doorLight) {
        const float pulse = 0.5f + 0.5f * std::sin(elapsed_ * 6.0f);
        doorLight->color.a = 0.35f + 0.65f * pulse;
    }
}

}  // namespace game
