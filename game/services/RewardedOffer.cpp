#include "game/services/RewardedOffer.h"

#include <algorithm>
#include <utility>

#include "engine/base/Connection.h"
#include "engine/base/Time.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEvents.h"
#include "game/services/SDKInitializer.h"

namespace game {

namespace {

void Send(const char* eventName, const AnalyticsParams& params) {
    if (SDKInitializer* front = SDKInitializer::Instance())
        front->SendAnalyticsEvent(eventName, params, false);
}

// The video whose callback the slots are running now.
std::uint64_t Reporting() {
    const SDKInitializer* front = SDKInitializer::Instance();
    return front ? front->ReportingVideo() : 0;
}

}  // namespace

struct RewardedOffer::State {
    struct Video {
        std::uint64_t id = 0;
        std::string placement;
        AnalyticsParams eventParams;
        std::function<void()> grant;
        std::function<void()> closed;
        std::function<AnalyticsParams()> endParams;
        engine::ControlLock lock;
        bool onScreen = true;
    };

    engine::Time* time = nullptr;
    std::vector<Video> videos;  // asked for and not settled, oldest first
    engine::Connection failed;
    engine::Connection done;
    engine::Connection dismissed;

    std::vector<Video>::iterator Find(std::uint64_t id) {
        return std::find_if(videos.begin(), videos.end(),
                            [id](const Video& v) { return id != 0 && v.id == id; });
    }

    void Connect(const std::weak_ptr<State>& self) {
        Disconnect();
        failed = SDKInitializer::OnRewardFailed.Add([self](const std::string&, std::int32_t) {
            if (auto s = self.lock())
                s->OnFailed(Reporting());
        });
        done = SDKInitializer::OnRewardDone.Add([self](const std::string&, const Reward&) {
            if (auto s = self.lock())
                s->OnDone(Reporting());
        });
        dismissed = SDKInitializer::OnRewardedAdDismissed.Add([self](const std::string&) {
            if (auto s = self.lock())
                s->OnDismissed(Reporting());
        });
    }

    void Disconnect() {
        failed.Disconnect();
        done.Disconnect();
        dismissed.Disconnect();
    }

    // Takes the video out of the list; the handlers go with the last one.
    Video Settle(std::vector<Video>::iterator it) {
        Video v = std::move(*it);
        videos.erase(it);
        if (videos.empty())
            Disconnect();
        return v;
    }

    // Time and sound come back when the video leaves the screen, however it left. Closed
    // videos only wait for a reward: the failed and dismissed slots are let go.
    void OffScreen(Video& v) {
        if (!v.onScreen)
            return;
        v.onScreen = false;
        if (std::none_of(videos.begin(), videos.end(), [](const Video& o) { return o.onScreen; })) {
            failed.Disconnect();
            dismissed.Disconnect();
        }
        time->SetTimeScale(1.0f);
        GameEvents::Publish(GameEvents::UnmuteAll{});
    }

    void OnDone(std::uint64_t id) {
        auto it = Find(id);
        if (it == videos.end())
            return;
        // Out of the list before anything runs: the grant may start the next video, or end the
        // screen and this offer with it.
        Video v = Settle(it);
        if (!v.endParams)
            Send("RV End", v.eventParams);
        OffScreen(v);
        v.lock.Release();
        if (v.grant)
            v.grant();
        if (v.endParams)
            Send("RV End", EventParams(v.placement, v.endParams()));
    }

    void OnDismissed(std::uint64_t id) {
        auto it = Find(id);
        if (it == videos.end() || !it->onScreen)
            return;
        // The reward may still follow: the video stays in the list, waiting for it.
        OffScreen(*it);
        it->lock.Release();
        const std::function<void()> closed = it->closed;
        if (closed)
            closed();
    }

    void OnFailed(std::uint64_t id) {
        auto it = Find(id);
        if (it == videos.end())
            return;
        Video v = Settle(it);
        const bool wasOnScreen = v.onScreen;
        OffScreen(v);
        v.lock.Release();
        // Closed earlier, the screen already heard it.
        if (wasOnScreen && v.closed)
            v.closed();
    }
};

RewardedOffer::RewardedOffer() : state_(std::make_shared<State>()) {}

RewardedOffer::~RewardedOffer() {
    state_->Disconnect();
    state_->videos.clear();
}

AnalyticsParams RewardedOffer::EventParams(const std::string& placement,
                                           const AnalyticsParams& params) {
    AnalyticsParams out;
    out.reserve(params.size() + 1);
    out.emplace_back("Placement", AnalyticsValue(placement));
    out.insert(out.end(), params.begin(), params.end());
    return out;
}

bool RewardedOffer::Show(engine::Time& time, Ask ask) {
    if (Showing())
        return false;
    state_->time = &time;
    SDKInitializer* front = SDKInitializer::Instance();
    if (!front || !front->ShowRewardedAd())
        return false;
    State::Video v;
    v.id = front->LastShownVideo();
    v.eventParams = EventParams(ask.placement, ask.params);
    v.placement = std::move(ask.placement);
    v.grant = std::move(ask.grant);
    v.closed = std::move(ask.closed);
    v.endParams = std::move(ask.endParams);
    v.lock.SetControls(std::move(ask.inert));

    front->SendAnalyticsEvent("RV Start", v.eventParams, false);
    state_->time->SetTimeScale(0.0f);
    GameEvents::Publish(GameEvents::MuteAll{});
    v.lock.Hold();
    state_->videos.push_back(std::move(v));
    // Last in the slots again, after whatever other screens put there since.
    state_->Connect(state_);
    return true;
}

bool RewardedOffer::Showing() const {
    return std::any_of(state_->videos.begin(), state_->videos.end(),
                       [](const State::Video& v) { return v.onScreen; });
}

int RewardedOffer::Unsettled() const {
    return static_cast<int>(state_->videos.size());
}

}  // namespace game
