/*
 * Runs the garage home screen from game events and button taps. Start connects both, and
 * OnShowHomeView brings the screen up and makes its buttons usable again. A tap on any of the four
 * buttons goes through Leave, which locks them all and hides the view, before the event for what
 * comes next is published. Two pieces of state link these steps: leavingLock_ holds from a tap
 * until the next show, and toStreetView decides how the delayed start ends.
 */
#include "game/meta/HomeViewController.h"

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/PrefKeys.h"
#include "game/core/Vibrations.h"
#include "game/meta/HomeView.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/WireButton.h"

namespace game {

namespace {

void SetActive(const engine::Handle<engine::GameObject>& go, bool value) {
    if (go)
        go->SetActive(value);
}

}  // namespace

void HomeViewController::Start() {
    using E = GameEvents;
    // Nothing in this class sets the flag back, so later starts from this component keep taking
    // the reload branch.
    E::Subscribe<E::SetStreetView>(*this, [this] { toStreetView = true; });
    E::Subscribe<E::ShowHomeView>(*this, &HomeViewController::OnShowHomeView);
    E::Subscribe<E::EnableGarageBadge>(*this, [this] {
        if (view)
            SetActive(view->garageBadgeObj, true);
    });
    E::Subscribe<E::DisableGarageBadge>(*this, [this] {
        if (view)
            SetActive(view->garageBadgeObj, false);
    });
    // The collection and crew badges have no event here that turns them off; a tap on their own
    // button does it.
    E::Subscribe<E::EnableCollectionBadge>(*this, [this] {
        if (view)
            SetActive(view->collectionBadgeObg, true);
    });
    E::Subscribe<E::DayCompleted>(*this, [this](const E::DayCompleted&) {
        if (view)
            SetActive(view->crewBadgeObj, true);
    });

    if (view) {
        WireButton(view->startBtn, [this] { OnStartTapped(); });
        WireButton(view->garageBtn, [this] { OnGarageTapped(); });
        WireButton(view->collectionBtn, [this] { OnCollectionTapped(); });
        WireButton(view->crewBtn, [this] { OnCrewTapped(); });
        leavingLock_.SetControls(
            {view->startBtn, view->garageBtn, view->collectionBtn, view->crewBtn});
    }

    engine::PrefsStore& prefs = engine().prefs();
    // A non-zero value leaves the cover up until HideLoading takes it down. The write below must
    // follow this read, because it clears the value for the next load.
    if (ReadPref(prefs, PrefKeys::Loading) == 0) {
        if (view)
            SetActive(view->loadingScreen, false);
        engine().log.Debug("TURNED OFF");
    }
    WritePref(prefs, PrefKeys::Loading, 0);
}

void HomeViewController::OnShowHomeView() {
    // Drops a wait left from an earlier show; if it kept running, it could release the lock
    // partway through the new wait.
    StopCoroutine(ready_);
    if (engine().input.touchCount() > 0)
        ready_ = StartCoroutine(ReadyAfter(kReadySeconds), "HomeView.Ready");
    else
        leavingLock_.Release();
    // The crew is authored locked and opens from the second day on.
    if (view && ReadPref(engine().prefs(), PrefKeys::CurrentDay) > 1) {
        if (view->crewBtn)
            view->crewBtn->SetInteractable(true);
        SetActive(view->crewLockObj, false);
        SetActive(view->crewIconObj, true);
    }
    if (view)
        view->Show();
    HideLoading(kShowLoadingSeconds);
}

void HomeViewController::HideLoading(float time) {
    StartCoroutine(HideLoadingAfter(time), "HomeView.HideLoading");
}

void HomeViewController::Leave() {
    leavingLock_.Hold();
    if (view)
        view->Hide();
}

void HomeViewController::OnStartTapped() {
    Leave();
    Vibrations::MediumVibration(engine());
    if (view)
        view->Hide();
    GameEvents::Publish(GameEvents::FadeOut{});
    GameEvents::Publish(GameEvents::HideTopView{});
    StartCoroutine(StartAfterFade(), "HomeView.Start");
}

void HomeViewController::OnGarageTapped() {
    Leave();
    // The roof comes off for the garage menu; this controller has no step that puts it back.
    if (view)
        SetActive(view->garageRoof, false);
    Vibrations::MediumVibration(engine());
    GameEvents::Publish(GameEvents::OpenGarageMenu{});
}

void HomeViewController::OnCollectionTapped() {
    Leave();
    Vibrations::MediumVibration(engine());
    if (view)
        SetActive(view->collectionBadgeObg, false);
    GameEvents::Publish(GameEvents::OpenCollectionMenu{});
}

void HomeViewController::OnCrewTapped() {
    Leave();
    Vibrations::MediumVibration(engine());
    if (view)
        SetActive(view->crewBadgeObj, false);
    GameEvents::Publish(GameEvents::OpenCrewMenu{});
}

engine::Task HomeViewController::ReadyAfter(float seconds) {
    leavingLock_.Hold();
    co_await engine::WaitSeconds(seconds);
    leavingLock_.Release();
}

engine::Task HomeViewController::HideLoadingAfter(float time) {
    co_await engine::WaitSeconds(time);
    // The view is checked again after the wait, since it may have gone in the meantime.
    if (view)
        SetActive(view->loadingScreen, false);
}

engine::Task HomeViewController::StartAfterFade() {
    co_await engine::WaitSeconds(kStartDelay);
    // Read after the delay rather than at the tap, so a SetStreetView event that arrives during
    // the wait still counts.
    if (toStreetView) {
        // The brief's reload waits a second more, so the fade has finished well before.
        if (missionController)
            missionController->ReloadGame();
    } else {
        GameEvents::Publish(GameEvents::StartScreenClosed{});
    }
}

}  // namespace game
