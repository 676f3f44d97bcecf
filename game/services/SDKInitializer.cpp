/*
 * Connects the game to its ad, analytics and rating services and passes video reports on through
 * static slots. In normal start-up the front's first frame and the ad service's report may come in
 * either order, and the later one runs AdsReady, which loads the first video and delivers the
 * remote variables. HasConsent gates the videos, the events and that delivery, and its first call
 * fixes the answer. Service callbacks hold a handle to the front instead of a plain pointer,
 * because an answer may come after the front is destroyed.
 */
#include "game/services/SDKInitializer.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "engine/platform/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/PrefKeys.h"
#include "game/services/WallClock.h"

namespace game {

SDKInitializer* SDKInitializer::instance_ = nullptr;

CallbackSlot<const std::string&> SDKInitializer::OnRewardedAdStart;
CallbackSlot<const std::string&> SDKInitializer::OnRewardedAdDisplayed;
CallbackSlot<const std::string&> SDKInitializer::OnRewardedAdClicked;
CallbackSlot<const std::string&, const Reward&> SDKInitializer::OnRewardDone;
CallbackSlot<const std::string&, std::int32_t> SDKInitializer::OnRewardFailed;
CallbackSlot<const std::string&> SDKInitializer::OnRewardedAdDismissed;

void SDKInitializer::Awake() {
    // A second front never becomes instance_, and Start and Update test duplicate_ so that it does
    // nothing should they still run.
    if (instance_ && instance_ != this) {
        // One front per run: a second one (the start-up scene made again) goes, and the live
        // one carries on.
        duplicate_ = true;
        scene().manager().Destroy(gameObject());
        return;
    }
    instance_ = this;
    // The front lives for the whole run, across every scene load.
    if (!gameObject().parent())
        scene().manager().DontDestroyOnLoad(gameObject());
}

// StartServices may have done part of this already, so the steps must bear a second call:
// StartAnalytics returns while a start is under way or done, and a stored date is kept. An
// analytics start that has already failed is tried again here.
void SDKInitializer::Start() {
    if (duplicate_)
        return;
    frontStarted_ = true;
    if (!HasConsent()) {
        pendingEvents_.clear();
        return;
    }
    StartAnalytics();
    WriteFirstSessionDate();
    if (AdServiceInitialized())
        AdsReady();
}

void SDKInitializer::Update() {
    // Unscaled time keeps running while a video holds the time scale at 0, so a retry does not
    // wait for the game to resume.
    if (!duplicate_ && retryLoadAt_ && engine().time.unscaledTime() >= *retryLoadAt_) {
        retryLoadAt_.reset();
        LoadVideo();
    }
}

void SDKInitializer::StartServices(const Services& services) {
    videos_ = services.videos;
    remote_ = services.variables;
    if (videos_) {
        adServiceStarted_ = true;
        // Initialize may answer inside this call, as the default implementation does, so remote_
        // must be set before it; otherwise the variables would be taken from an empty map.
        videos_->Initialize([self = engine::Handle<SDKInitializer>(this)] {
            if (SDKInitializer* front = self.get())
                front->OnAdServiceInitialized(front->remote_
                                                  ? front->remote_->Values()
                                                  : std::map<std::string, std::string>());
        });
    }
    SetAnalyticsService(services.analytics);
    if (HasConsent())
        WriteFirstSessionDate();
    rating_ = services.rating;
}

void SDKInitializer::WriteFirstSessionDate() {
    auto& prefs = engine().prefs();
    if (!ReadPref(prefs, PrefKeys::FirstSessionDate).empty())
        return;
    const std::time_t now = static_cast<std::time_t>(clock ? clock() : WallClock(engine()));
    std::tm utc{};
    // The time is formatted as UTC: a clock value of 0 gives "1970-01-01T00:00:00Z", 20 characters
    // plus the terminator, which fits the 32-byte buffer.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    WritePref(prefs, PrefKeys::FirstSessionDate, text);
}

void SDKInitializer::SetRewardedVideoService(RewardedVideoService* service) {
    videos_ = service;
    // A load still running on the previous service will have its answer ignored, so nothing else
    // would clear loading_ and the new service could never load.
    loading_ = false;
    retryLoadAt_.reset();
    if (adsReady_)
        LoadVideo();
}

void SDKInitializer::OnAdServiceInitialized(std::map<std::string, std::string> values) {
    if (videos_)
        consentDialog_ = videos_->ConsentDialog();
    variables_ = std::move(values);
    // Before the front's first frame the start-up steps run the ads-ready step themselves.
    if (frontStarted_ && HasConsent())
        AdsReady();
}

void SDKInitializer::AdsReady() {
    if (adsReady_)
        return;
    // Set before LoadVideo, which refuses to load until this flag is true. It is never cleared, so
    // variables that arrive later do not reach the listeners again.
    adsReady_ = true;
    LoadVideo();
    variablesDelivered_ = true;
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].owner)
            Deliver(listeners_[i]);
    }
}

void SDKInitializer::LoadVideo() {
    if (!videos_ || loading_ || !adsReady_)
        return;
    // Both fields are settled before Load because the service may answer within the call. Set
    // afterwards, loading_ would stay true for good and a retry time just stored would be wiped.
    loading_ = true;
    retryLoadAt_.reset();
    RewardedVideoService* service = videos_;
    videos_->Load(
        rewardedAdUnitId, [self = engine::Handle<SDKInitializer>(this), service](bool loaded) {
            SDKInitializer* front = self.get();
            // An answer from a service that has since been replaced must not touch loading_, which
            // now describes the new service's load.
            if (!front || front->videos_ != service)
                return;
            front->loading_ = false;
            // A load that fails at unscaled time 12.0 is tried again by Update in the first frame
            // at or after 15.0.
            if (!loaded)
                front->retryLoadAt_ = front->engine().time.unscaledTime() + kLoadRetrySeconds;
        });
}

bool SDKInitializer::HasConsent() const {
    if (!hasConsent_) {
        const auto& prefs = engine().prefs();
        hasConsent_ = ReadPref(prefs, PrefKeys::AnalyticsConsent) == 1 &&
                      ReadPref(prefs, PrefKeys::AdvertisingConsent) == 1;
    }
    return *hasConsent_;
}

void SDKInitializer::OnDestroy() {
    // A duplicate being destroyed must leave the pointer to the live front alone.
    if (instance_ == this)
        instance_ = nullptr;
}

// Reports can nest, so the previous number is put back instead of 0. If the reward handler of
// video 1 shows video 2, the start slot hears 2, then the rest of that handler sees 1 again, and
// after it the number is 0. The slot is invoked even when the front is gone.
template <class Slot, class... Args>
void SDKInitializer::Report(const engine::Handle<SDKInitializer>& front, std::uint64_t id,
                            const Slot& slot, const Args&... args) {
    SDKInitializer* self = front.get();
    const std::uint64_t outer = self ? std::exchange(self->reportingVideo_, id) : 0;
    slot.Invoke(args...);
    // A handler may have ended the front (a scene load): ask the handle again.
    if (SDKInitializer* after = front.get())
        after->reportingVideo_ = outer;
}

bool SDKInitializer::ShowRewardedAd() {
    // Without consent the video service is never set up, so no video is ever loaded.
    if (!videos_ || !HasConsent() || !videos_->IsReady())
        return false;
    // The callbacks keep their own copy of the unit, so they can still report it after the front
    // is gone or its field has changed.
    const std::string unit = rewardedAdUnitId;
    const std::uint64_t id = ++lastVideo_;
    const engine::Handle<SDKInitializer> self(this);
    Report(self, id, OnRewardedAdStart, unit);
    RewardedVideoCallbacks callbacks;
    callbacks.displayed = [self, id, unit] { Report(self, id, OnRewardedAdDisplayed, unit); };
    callbacks.clicked = [self, id, unit] { Report(self, id, OnRewardedAdClicked, unit); };
    callbacks.rewarded = [self, id, unit](const Reward& reward) {
        Report(self, id, OnRewardDone, unit, reward);
    };
    // The next video loads at once after a failure or a close, so one stays ready.
    callbacks.failed = [self, id, unit](std::int32_t code) {
        // On a failure the load starts before the handlers run, while on a dismissal the handlers
        // run first. A reward starts no load; that waits for the dismissal.
        if (SDKInitializer* front = self.get())
            front->LoadVideo();
        Report(self, id, OnRewardFailed, unit, code);
    };
    callbacks.dismissed = [self, id, unit] {
        Report(self, id, OnRewardedAdDismissed, unit);
        if (SDKInitializer* front = self.get())
            front->LoadVideo();
    };
    videos_->Show(unit, std::move(callbacks));
    return true;
}

void SDKInitializer::SendAnalyticsEvent(const std::string& eventName,
                                        const AnalyticsParams* parameters,
                                        bool sendExperimentGroup) {
    if (!HasConsent())
        return;
    AnalyticsParams params = parameters ? *parameters : AnalyticsParams();
    if (sendExperimentGroup) {
        // The group is fixed when the event is made, not when it is sent: an event held from
        // before the variables were known goes out without it. If they are known but lack this
        // key, the parameter is added with an empty text.
        auto [known, group] = TryGetRemoteVariable("ab_experiment_group");
        if (known)
            params.emplace_back("ab_experiment_group", AnalyticsValue(std::move(group)));
    }
    if (!analytics_ || !analyticsReady_) {
        pendingEvents_.push_back({eventName, std::move(params)});
        return;
    }
    analytics_->Send(eventName, params);
}

void SDKInitializer::SetAnalyticsService(AnalyticsService* service) {
    analytics_ = service;
    analyticsReady_ = false;
    // Clearing both flags lets StartAnalytics run for the new service. Held events are kept and go
    // to whichever service starts.
    analyticsStarting_ = false;
    if (analytics_ && HasConsent())
        StartAnalytics();
}

void SDKInitializer::StartAnalytics() {
    if (!analytics_ || analyticsStarting_ || analyticsReady_)
        return;
    analyticsStarting_ = true;
    AnalyticsService* service = analytics_;
    analytics_->Initialize([self = engine::Handle<SDKInitializer>(this), service](bool ok) {
        SDKInitializer* front = self.get();
        if (front && front->analytics_ == service)
            front->OnAnalyticsStarted(ok);
    });
}

void SDKInitializer::OnAnalyticsStarted(bool ok) {
    analyticsStarting_ = false;
    if (!ok) {
        // The held events stay held: they are sent if a later start succeeds.
        engine().log.Error("analytics: the analytics service did not start; " +
                           std::to_string(pendingEvents_.size()) + " events are held");
        return;
    }
    analyticsReady_ = true;
    SendPending();
}

void SDKInitializer::SendPending() {
    if (!analytics_ || !analyticsReady_ || pendingEvents_.empty() || !HasConsent())
        return;
    // A service may send events of its own while being handed these: take the list first.
    std::vector<PendingEvent> pending;
    pending.swap(pendingEvents_);
    for (const auto& event : pending)
        analytics_->Send(event.name, event.params);
}

void SDKInitializer::AddVariableListener(const engine::Component& owner,
                                         VariableListener listener) {
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    for (const auto& l : listeners_) {
        // The owner alone decides what counts as a duplicate: a second listener from the same
        // owner is dropped even if it is a different function, and the first one stays.
        if (l.owner.get() == &owner)
            return;
    }
    listeners_.push_back({engine::Handle<const engine::Component>(&owner), std::move(listener)});
    if (variablesDelivered_)
        Deliver(listeners_.back());
}

void SDKInitializer::Deliver(Listener& listener) {
    // Copy: a listener may add listeners, which can move the list.
    const auto fn = listener.fn;
    const engine::Handle<const engine::Component> owner = listener.owner;
    for (const auto& key : remoteVariableKeys) {
        // Checked before each key, because the listener may destroy its own owner while handling
        // an earlier one. variables_ must hold a value by the time this runs.
        if (!owner)
            return;
        auto it = variables_->find(key);
        fn(key, it == variables_->end() ? std::string() : it->second);
    }
}

// Unlike OnAdServiceInitialized, this does not wait for the front's first frame. A later call
// changes what TryGetRemoteVariable answers, but listeners already served hear nothing new.
void SDKInitializer::SetRemoteVariables(std::map<std::string, std::string> values) {
    variables_ = std::move(values);
    // Listeners hear the variables once; without consent the ads-ready step never runs.
    if (HasConsent())
        AdsReady();
}

// The flag tells whether the variables have arrived at all, not whether this key exists: a missing
// key gives true with an empty text once they have.
std::pair<bool, std::string> SDKInitializer::TryGetRemoteVariable(const std::string& key) const {
    if (!variables_)
        return {false, std::string()};
    auto it = variables_->find(key);
    return {true, it == variables_->end() ? std::string() : it->second};
}

void SDKInitializer::ShowRatingPrompt() {
    if (rating_)
        rating_->RequestPrompt();
}

}  // namespace game
