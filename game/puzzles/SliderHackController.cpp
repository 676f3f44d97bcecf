/*
 * Runs a timing game on two endless coroutines started by Init: one sweeps the handle, the other
 * judges taps. They meet in canMoveHandle, which Freeze lowers after a tap and raises again, so
 * the handle stands and taps are ignored meanwhile. A tap compares the bar's value with
 * selectedRoundSettings; a hit leads to NextRound, which draws a new round once the zone has
 * faded, or to Completed, which stops both loops, plays the ending and publishes DoorHacked.
 */
#include "game/puzzles/SliderHackController.h"

#include <algorithm>

#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/GameEvents.h"
#include "game/core/PenaltyType.h"
#include "game/core/Vibrations.h"
#include "game/puzzles/SliderHackView.h"

namespace game {

namespace math = engine::math;

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
// White with no alpha, so a fade from kWhite changes the alpha alone and does not darken the zone
// on the way.
constexpr engine::Color kClear{1, 1, 1, 0};

engine::Color LerpColor(engine::Color a, engine::Color b, float t) {
    // A fade's last step can overshoot: 0.26 s of 0.25 s gives t = 1.04, which unclamped would
    // take the alpha to -0.04.
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

const std::vector<SliderHackRoundInfo>& SliderHackController::TableFor(
    const SliderHackMinigameConfig& c, Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Hard:
            return c.hard;
        case Difficulty::Medium:
            return c.medium;
        case Difficulty::Beginner:
        case Difficulty::Easy:
            break;
    }
    // Also reached by a value the switch does not list, so the caller always gets a table, though
    // it may be empty.
    return c.easy;
}

void SliderHackController::Init(Difficulty difficulty) {
    // Turned away before anything starts: PickRound needs at least one round, and without this the
    // screen would open on a game that cannot run.
    if (!config || TableFor(*config, difficulty).empty()) {
        engine().log.Error(name() + ": no slider hack rounds for this difficulty");
        return;
    }
    totalRounds = kTotalRounds;
    winCount = 0;
    // A copy, so later rounds draw from settings and do not read config again.
    settings = TableFor(*config, difficulty);
    PickRound();
    if (view) {
        view->SetWinZone(selectedRoundSettings.start, selectedRoundSettings.end);
        view->Show();
    }
    canMoveHandle = true;
    handleMoverRoutine = StartCoroutine(MoveHandle(), "SliderHack.MoveHandle");
    inputRoutine = StartCoroutine(DetectInput(), "SliderHack.DetectInput");
}

void SliderHackController::PickRound() {
    const int count = static_cast<int>(settings.size());
    // Relies on Range leaving out its upper bound; count itself would index past the table.
    selectedRoundSettings = settings[static_cast<std::size_t>(engine().random.Range(0, count))];
}

float SliderHackController::HandleValue() const {
    const engine::Slider* bar = view ? view->timingBar.get() : nullptr;
    return bar ? bar->value() : 0.0f;
}

void SliderHackController::SetHandleValue(float value) {
    if (engine::Slider* bar = view ? view->timingBar.get() : nullptr)
        bar->SetValue(value);
}

void SliderHackController::Play(int clip) {
    // A clip missing from a short list is skipped silently and the game goes on.
    if (audioSource && clip < static_cast<int>(clips.size())) {
        audioSource->SetClip(clips[static_cast<std::size_t>(clip)]);
        audioSource->Play();
    }
}

// Eases in and out at each end; a freeze holds the handle where it is and the sweep goes on
// from there afterwards. The round's time is read every frame, so a new round's pace applies
// at once.
engine::Task SliderHackController::MoveHandle() {
    // Kept outside both loops so that a freeze loses neither the place in the sweep nor its
    // direction.
    float elapsed = 0;
    bool forward = true;
    while (true) {
        if (!canMoveHandle)
            co_await engine::WaitUntil([this] { return canMoveHandle; });
        // The floor does more than avoid dividing by zero: with a time of 0 the inner loop would
        // never run, and the outer one would spin without ever giving up the frame.
        float time = std::max(selectedRoundSettings.time, kMinSweepTime);
        while (elapsed < time && canMoveHandle) {
            elapsed += engine().time.deltaTime();
            // With a sweep of 1 s, 0.25 s in gives about 0.16 instead of 0.25; the handle is then
            // at 0.16 going forward and at 0.84 coming back.
            const float t = math::SmoothStep(0, 1, elapsed / time);
            SetHandleValue(forward ? math::Lerp(0.0f, 1.0f, t) : math::Lerp(1.0f, 0.0f, t));
            co_await engine::NextFrame{};
            time = std::max(selectedRoundSettings.time, kMinSweepTime);
        }
        // The inner loop also ends on a freeze; only a finished sweep turns the handle round.
        if (elapsed >= time) {
            elapsed = 0;
            forward = !forward;
        }
    }
}

engine::Task SliderHackController::DetectInput() {
    co_await engine::WaitSeconds(kWarmUp);
    while (true) {
        // One look a frame: a wait on the touch itself would see this frame's touch again.
        co_await engine::NextFrame{};
        if (!engine().input.GetMouseButtonDown(0) || !canMoveHandle)
            continue;  // no tap, or frozen: the tap does not count
        StartCoroutine(Freeze(), "SliderHack.Freeze");
        // Freeze does not touch the bar, so this is where the handle stood at the tap. Both edges
        // of the zone count: with 0.4 to 0.6, a value of 0.6 hits and 0.61 misses.
        const float v = HandleValue();
        if (selectedRoundSettings.start <= v && v <= selectedRoundSettings.end)
            Success();
        else
            Failure();
    }
}

// Keep this no shorter than the zone's fade (both are 0.25 s): until the fade ends, a tap would
// still be judged by the round just won.
engine::Task SliderHackController::Freeze() {
    canMoveHandle = false;
    co_await engine::WaitSeconds(kFreezeTime);
    canMoveHandle = true;
}

void SliderHackController::Success() {
    // winCount is still the number of earlier wins here, so the first win lights pip 0. A missing
    // pip costs only the look; the win counts all the same.
    if (view && winCount < static_cast<int>(view->progressPoints.size())) {
        if (engine::Image* point = view->progressPoints[static_cast<std::size_t>(winCount)].get()) {
            point->sprite = unlockedIcon;
            const auto& children = point->gameObject().children();
            if (!children.empty())
                children.front()->SetActive(true);
            if (successVFX) {
                engine::GameObject& burst = scene().Instantiate(*successVFX, &point->transform());
                burst.transform().SetLocalPosition({0, 0, 20});
            }
        }
    }
    ++winCount;
    Vibrations::LightVibration(engine());
    Play(kHitClip);
    if (winCount < totalRounds) {
        StartCoroutine(NextRound(), "SliderHack.NextRound");
    } else {
        Play(kHitClip);
        StartCoroutine(Completed(), "SliderHack.Completed");
    }
}

// Neither winCount nor the round changes, so the player tries the same zone again.
void SliderHackController::Failure() {
    Vibrations::FailureVibration(engine());
    Play(kMissClip);
    GameEvents::Publish(GameEvents::WrongAnswer{PenaltyType::Medium});
}

engine::Task SliderHackController::NextRound() {
    co_await FadeWinZone(kZoneFadeTime);
    // The same round may come again.
    PickRound();
    if (view) {
        view->SetWinZone(selectedRoundSettings.start, selectedRoundSettings.end);
        view->ShowWinZone();
    }
}

// The zone folds up sideways as it fades out, then stands ready, full size and white, for the
// next round.
engine::Task SliderHackController::FadeWinZone(float duration) {
    engine::Handle<engine::Image> zone = view ? view->winZone : nullptr;
    if (!zone)
        co_return;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine().time.deltaTime();
        if (!zone)
            co_return;
        const float t = elapsed / duration;
        // The scale shrinks from its current value and so collapses faster than the colour, which
        // fades evenly between fixed ends. The zone is checked again after each wait because it
        // may be gone by then.
        zone->transform().SetLocalScale(
            math::Lerp(zone->transform().localScale(), engine::Vector3(kZoneFadeScale, 1, 0), t));
        zone->color = LerpColor(kWhite, kClear, t);
        co_await engine::NextFrame{};
    }
    if (!zone)
        co_return;
    zone->transform().SetLocalScale(engine::Vector3(1));
    zone->color = kWhite;
}

engine::Task SliderHackController::Completed() {
    // Neither loop ends by itself. Left running, the handle would sweep again after the freeze and
    // another tap could count as a win during the ending.
    StopCoroutine(handleMoverRoutine);
    StopCoroutine(inputRoutine);
    co_await FadeWinZone(kZoneFadeTime);
    Vibrations::HeavyVibration(engine());
    if (view)
        view->Completed();
    co_await engine::WaitSeconds(kUnlockedLookTime);
    Play(kUnlockClip);
    co_await engine::WaitSeconds(kUnlockSoundTime);
    if (audioSource && kFinalClickClip < static_cast<int>(clips.size()))
        audioSource->PlayOneShot(clips[kFinalClickClip]);
    co_await engine::WaitSeconds(kFinalClickTime);
    if (view)
        view->Hide();
    // Sent last, about 1.6 s after the winning tap: 0.25 fade, 0.25 look, 1.0 unlock sound and 0.1
    // click.
    GameEvents::Publish(GameEvents::DoorHacked{});
}

}  // namespace game
