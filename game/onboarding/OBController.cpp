/*
 * Shows onboarding hints when mini-games announce themselves and records in preferences which were
 * seen. OnBoardingTrigger checks the stored value and either shows the hint directly or hands it
 * to WaitForTouch, whose entries Update dismisses on a later touch. The wedge and blowtorch hints
 * are ended by their own events instead. OnGameOver clears what is up and blocks further hints,
 * apart from the mission-start one, until the brief closes.
 */
#include "game/onboarding/OBController.h"

#include <limits>

#include "engine/platform/Engine.h"
#include "game/onboarding/OBView.h"

namespace game {

namespace {

using E = GameEvents;

// Counts read from a hand-edited file may sit at the top of the range: they stop there.
std::int32_t Incremented(std::int32_t value) {
    return value < std::numeric_limits<std::int32_t>::max() ? value + 1 : value;
}

std::size_t Index(OnBoardingType type) {
    return static_cast<std::size_t>(type);
}

// Guards the array index and the key lookup: valid kinds run from 0 to kHintCount - 1, so a new
// kind needs the count raised.
bool IsKnown(OnBoardingType type) {
    const auto value = static_cast<std::int32_t>(type);
    return value >= 0 && value < OBController::kHintCount;
}

}  // namespace

PrefKeys::IntKey OBController::PrefKey(OnBoardingType type) {
    switch (type) {
        case OnBoardingType::StartMission:
            return PrefKeys::missionStartOB;
        case OnBoardingType::SlimJimDoor:
            return PrefKeys::slimJimOpenOB;
        case OnBoardingType::BreakDoorWindow:
            return PrefKeys::breakWindowOB;
        case OnBoardingType::UnscrewLid:
            return PrefKeys::unscrewLidOB;
        case OnBoardingType::WedgeLid:
            return PrefKeys::wedgeLidOB;
        case OnBoardingType::HighlightTimeline:
            return PrefKeys::highlightTimelineOB;
        case OnBoardingType::ignitionJam:
            return PrefKeys::ignitionJamOB;
        case OnBoardingType::cutCables:
            return PrefKeys::cutCableOB;
        case OnBoardingType::cableDrag:
            return PrefKeys::cableDragOB;
        case OnBoardingType::CircleHack:
            return PrefKeys::hackingToolOB;
        case OnBoardingType::ChipReplacement:
            return PrefKeys::ChipReplacementOB;
        case OnBoardingType::blowtorch:
            return PrefKeys::blowtorchOB;
        case OnBoardingType::SliderHack:
            return PrefKeys::sliderHackOB;
        case OnBoardingType::PipePuzzle:
            return PrefKeys::pipePuzzleOB;
    }
    return {};
}

// Its limits must match those in OnBoardingTrigger. It reads preferences alone, so a decided
// mission does not change the answer.
bool OBController::IsDue(const engine::PrefsStore& prefs, OnBoardingType type) {
    if (!IsKnown(type))
        return false;
    const int value = ReadPref(prefs, PrefKey(type));
    // The wedge and ignition-jam hints count: they show in the first two missions with them.
    if (type == OnBoardingType::WedgeLid || type == OnBoardingType::ignitionJam)
        return value <= 1;
    return value == 0;
}

void OBController::Start() {
    engine::PrefsStore& prefs = engine().prefs();
    // One key stands for the whole set: once it exists, stored progress is left alone.
    if (!prefs.HasKey(PrefKeys::slimJimOpenOB.name)) {
        for (const PrefKeys::IntKey& key : PrefKeys::FirstStartOnboardingKeys)
            WritePref(prefs, key, 0);
    }
    // A wedged lid before any wedge trigger in this scene still counts on from the stored count.
    wedgeOBCount = ReadPref(prefs, PrefKeys::wedgeLidOB);
    E::Subscribe<E::OBEvents::OnBoardingTrigger>(*this, &OBController::OnBoardingTrigger);
    E::Subscribe<E::LidRemoved>(*this, &OBController::OnLidRemoved);
    E::Subscribe<E::FinishBlowtorchOB>(*this, &OBController::OnFinishBlowtorch);
    E::Subscribe<E::GameOver>(*this, [this](const E::GameOver&) { OnGameOver(); });
    E::Subscribe<E::MissionBriefClosed>(*this,
                                        [this](const E::MissionBriefClosed&) { decided_ = false; });
}

void OBController::OnBoardingTrigger(const E::OBEvents::OnBoardingTrigger& msg) {
    const OnBoardingType type = msg.type;
    // The brief's hint comes before an attempt begins; every other one belongs to the attempt.
    if (!IsKnown(type) || (decided_ && type != OnBoardingType::StartMission))
        return;
    engine::PrefsStore& prefs = engine().prefs();
    switch (type) {
        // Shown without WaitForTouch, since a touch must not dismiss it; OnLidRemoved does. Counts
        // 0 and 1 show it, 2 does not.
        case OnBoardingType::WedgeLid:
            wedgeOBCount = ReadPref(prefs, PrefKeys::wedgeLidOB);
            if (wedgeOBCount <= 1 && view)
                view->SetShown(type, true);
            return;
        // The count read here travels to Update, which stores it plus one: 0 becomes 1, 1 becomes
        // 2, and after that the hint stays away.
        case OnBoardingType::ignitionJam: {
            const std::int32_t count = ReadPref(prefs, PrefKeys::ignitionJamOB);
            if (count <= 1)
                WaitForTouch(type, count);
            return;
        }
        // Not entered in `touch_`, so a touch leaves it up, and no preference is written here. The
        // overlay is switched on before step 0 is announced.
        case OnBoardingType::ChipReplacement:
            if (ReadPref(prefs, PrefKeys::ChipReplacementOB) != 0)
                return;
            if (view)
                view->SetShown(type, true);
            E::Publish(E::ChipOBStepIncrease{0});
            return;
        case OnBoardingType::blowtorch:
            if (ReadPref(prefs, PrefKeys::blowtorchOB) != 0)
                return;
            if (view)
                view->SetShown(type, true);
            // Lets OnFinishBlowtorch tell a cut that had the hint from one that did not.
            blowtorchShown_ = true;
            return;
        default:
            if (ReadPref(prefs, PrefKey(type)) == 0)
                WaitForTouch(type, 0);
            return;
    }
}

void OBController::WaitForTouch(OnBoardingType type, std::int32_t countRead) {
    Waiting& w = touch_[Index(type)];
    // A second trigger while the hint is up changes nothing: one touch still dismisses it.
    if (w.waiting)
        return;
    w.waiting = true;
    // Remembered so that the touch that led to the hint cannot also close it: shown in frame 100,
    // it can go from frame 101 on.
    w.shownFrame = engine().time.frameCount();
    w.countRead = countRead;
    if (view)
        view->SetShown(type, true);
}

// One touch-down dismisses every waiting hint that is old enough, and being dismissed is what
// marks it seen.
void OBController::Update() {
    if (!engine().input.GetMouseButtonDown(0))
        return;
    const std::int64_t frame = engine().time.frameCount();
    engine::PrefsStore& prefs = engine().prefs();
    for (int i = 0; i < kHintCount; ++i) {
        Waiting& w = touch_[static_cast<std::size_t>(i)];
        // A hint must have been up for a frame before a touch can dismiss it.
        if (!w.waiting || w.shownFrame >= frame)
            continue;
        w.waiting = false;
        const auto type = static_cast<OnBoardingType>(i);
        if (view)
            view->SetShown(type, false);
        // Ignition jam stores a count, the others a plain 1.
        const int value = type == OnBoardingType::ignitionJam ? Incremented(w.countRead) : 1;
        WritePref(prefs, PrefKey(type), value);
    }
}

// Counts each wedged lid, whether or not the hint was up, so two of them use up the hint.
void OBController::OnLidRemoved(const E::LidRemoved& msg) {
    if (msg.lidType != OpenLidStepType::WedgeOpen)
        return;
    if (view)
        view->SetShown(OnBoardingType::WedgeLid, false);
    wedgeOBCount = Incremented(wedgeOBCount);
    WritePref(engine().prefs(), PrefKeys::wedgeLidOB, wedgeOBCount);
}

void OBController::OnFinishBlowtorch() {
    // Listened to only while the hint is up.
    if (!blowtorchShown_)
        return;
    blowtorchShown_ = false;
    if (view)
        view->SetShown(OnBoardingType::blowtorch, false);
    // Any value but 0 keeps later blowtorch triggers from showing the hint.
    WritePref(engine().prefs(), PrefKeys::blowtorchOB, 1);
}

void OBController::OnGameOver() {
    decided_ = true;
    for (Waiting& w : touch_)
        w.waiting = false;
    blowtorchShown_ = false;
    if (!view)
        return;
    // Goes through all kinds, because the wedge, chip and blowtorch hints have no entry in
    // `touch_`. No preference is written, so none counts as seen.
    for (int i = 0; i < kHintCount; ++i)
        view->SetShown(static_cast<OnBoardingType>(i), false);
}

}  // namespace game
