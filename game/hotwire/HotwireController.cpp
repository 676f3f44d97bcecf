#include "game/hotwire/HotwireController.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/CameraShaker.h"
#include "game/core/DebugSwitches.h"
#include "game/core/Vibrations.h"
#include "game/hotwire/HotwireView.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/hotwire/StepView.h"

namespace game {

namespace {

// Lets solutionSteps return a reference even when there is no box.
const std::vector<HighjackStep> kNoSteps;

}  // namespace

const std::vector<HighjackStep>& HotwireController::solutionSteps() const {
    return puzzleBox ? puzzleBox->steps : kNoSteps;
}

void HotwireController::Start() {
    using E = GameEvents;
    E::Subscribe<E::LidRemoved>(*this, &HotwireController::OnLidRemoved);
    E::Subscribe<E::PipesConnected>(*this, &HotwireController::OnPipesConnected);
    E::Subscribe<E::ChangedChip>(*this, &HotwireController::OnChangedChip);
    E::Subscribe<E::HackButtonPressed>(*this, &HotwireController::OnHackButtonPressed);
    E::Subscribe<E::ReplacedFuse>(*this, &HotwireController::OnReplacedFuse);
    E::Subscribe<E::SwitchToggled>(*this, &HotwireController::OnSwitchToggled);
    E::Subscribe<E::GameOver>(*this, &HotwireController::OnGameOver);
    E::Subscribe<E::WrongAnswer>(*this, &HotwireController::OnWrongAnswer);
}

void HotwireController::Init(engine::Handle<CarBody> newCar, engine::Handle<PuzzleBox> box) {
    car = std::move(newCar);
    puzzleBox = std::move(box);
    nextStepIndex = 0;
    puzzleInactive = solutionSteps().empty();
    running_ = false;
    queuedSteps.clear();
    // One more than the solution: the step that overflows is queued nowhere, but keep the
    // steps of a mission from reallocating.
    queuedSteps.reserve(solutionSteps().size() + 1);
    SetUpTimeLine();
}

void HotwireController::SetUpTimeLine() {
    if (!view)
        return;
    // A second Init would otherwise append the new icons to those of the previous box.
    if (!view->steps.empty() || !view->stepSlots.empty())
        view->ClearTimeLine();
    if (!puzzleBox)
        return;
    // Each step of the box keeps a handle to its own icon, so the icon is still found after
    // jumbling or swapping has moved it.
    for (HighjackStep& step : puzzleBox->steps)
        step.view = view->AddStep(step);
    if (puzzleBox->jumbleSteps)
        view->JumbleSteps();
}

void HotwireController::StartHighJack() {
    // A countdown or checker left from an earlier mission must not act on this one.
    StopCoroutine(timerRoutine);
    StopCoroutine(answerCheckerRoutine);
    if (view) {
        view->Show();
        if (DebugSwitches::hideUI)
            view->MakeTransparent();
        if (view->vignetteAnimator)
            view->vignetteAnimator->SetTrigger("VignetteOn");
    }
    running_ = true;
    timerRoutine = StartCoroutine(StartCountdown(), "Hotwire.Countdown");
    if (!puzzleInactive)
        answerCheckerRoutine = StartCoroutine(AnswerChecker(), "Hotwire.AnswerChecker");
}

engine::Task HotwireController::StartCountdown() {
    if (car && !(car->alarmTime > 0)) {
        // No time at all: lost on arrival, before anything of the attempt can be under way.
        GameEvents::EndAttempt(false);
        co_return;
    }
    while (car) {
        // A tick is one frame and one second long.
        co_await engine::NextFrame();
        co_await engine::WaitSeconds(1);
        if (!car)
            co_return;
        car->alarmTime -= 1;
        WriteCountdownLabel();
        if (!(car->alarmTime > 0)) {
            // The time-out is taken in LateUpdate, last in the frame the alarm reaches zero.
            alarmRanOut_ = true;
            co_return;
        }
    }
}

void HotwireController::LateUpdate() {
    if (!alarmRanOut_)
        return;
    alarmRanOut_ = false;
    // Every touch, contact, Update and timed sequence of this frame has run: a completion that
    // landed in the same frame as the alarm's zero has already won the mission (or led on to
    // the next phase, which the alarm now ends), and this loss is dropped if it won.
    GameEvents::EndAttempt(false);
}

void HotwireController::WriteCountdownLabel() {
    if (!view)
        return;
    view->SetCountdown(FormatCountdown(car->alarmTime));
}

std::string HotwireController::FormatCountdown(float seconds) {
    const int minutes = static_cast<int>(std::floor(seconds / 60));
    // fmod keeps the sign of its first argument, so a negative time gives a negative rest. 125.7
    // gives 2 minutes and a rest of 5, written 2:05.
    const int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    // Two digits after the sign, as "00" writes a negative number.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%s%02d", minutes, rest < 0 ? "-" : "",
                  rest < 0 ? -rest : rest);
    return buffer;
}

engine::Task HotwireController::AnswerChecker() {
    co_await engine::WaitSeconds(1);
    while (car && car->alarmTime > 0) {
        co_await engine::WaitUntil([this] { return queuedSteps.size() >= solutionSteps().size(); });
        co_await engine::WaitSeconds(0.5f);
        // A penalty meanwhile emptied the queue: wait for the next full one.
        if (queuedSteps.size() < solutionSteps().size())
            continue;
        if (StepsInCorrectOrder()) {
            StartCoroutine(OnCorrectSequenceFound(), "Hotwire.Success");
            co_return;
        }
        // Empties the queue; otherwise the wait above would end at once and the same steps would
        // be penalised again.
        WrongAnswerPenalty(PenaltyType::small);
    }
}

// Leaves the countdown running: the box phase is over, but timerRoutine is not touched here.
engine::Task HotwireController::OnCorrectSequenceFound() {
    StopCoroutine(answerCheckerRoutine);
    for (const HighjackStep& step : solutionSteps()) {
        if (step.view)
            step.view->Reveal();
    }
    ShakeCamera();
    co_await engine::WaitSeconds(1);
    if (view)
        view->HideTimeLine();
    GameEvents::Publish(GameEvents::BoxPhaseFinished{});
    GameEvents::Publish(GameEvents::ShowMessage{});
}

// Tests only whether the step belongs to the solution, not its position: for the solution A, B the
// queue B, A is accepted here and fails later in AnswerChecker.
void HotwireController::SetHighjackStep(const HighjackStep& step) {
    const auto& solution = solutionSteps();
    const HighjackStep* match = nullptr;
    for (const HighjackStep& s : solution) {
        if (s.SameStepAs(step)) {
            match = &s;
            break;
        }
    }
    // A step beyond the solution's length or foreign to it costs a medium penalty and is not
    // queued.
    if (queuedSteps.size() >= solution.size() || !match) {
        WrongAnswerPenalty(PenaltyType::Medium);
        return;
    }
    StepView* icon = match->view.get();
    const std::size_t position = queuedSteps.size();
    if (icon && view) {
        // In a jumbled row the icon trades places with the one at the queue's next position, so
        // the row comes to show the performed order: in C, A, B a first step B gives B, A, C. An
        // unjumbled row stays in place and the icon is only selected. The box exists here, since a
        // match came from its steps.
        if (puzzleBox->jumbleSteps && position < view->steps.size() && view->steps[position])
            view->Swap(*icon, *view->steps[position], true);
        else
            icon->Select();
    }
    queuedSteps.push_back(step);
    // Must follow the swap, because icons are looked up by their position in the row.
    HighlightQueue();
}

// Compares the queue with the solution position by position: for the solution A, B, C the queue A,
// C counts 1. Icons beyond the queue's end keep their highlight.
std::size_t HotwireController::HighlightQueue() {
    const auto& solution = solutionSteps();
    std::size_t correct = 0;
    for (std::size_t i = 0; i < queuedSteps.size(); ++i) {
        const bool right = i < solution.size() && queuedSteps[i].SameStepAs(solution[i]);
        if (right)
            ++correct;
        if (view && i < view->steps.size() && view->steps[i])
            view->steps[i]->SetHighlight(right);
    }
    return correct;
}

bool HotwireController::StepsInCorrectOrder() {
    // A partly filled queue can't reach this count, so it's false even if each step so far is
    // right.
    return HighlightQueue() == solutionSteps().size();
}

void HotwireController::WrongAnswerPenalty(PenaltyType penalty) {
    // The enumerator's number is the cost in seconds.
    const int seconds = static_cast<int>(penalty);
    // Emptied before Reset goes out, so whoever handles the reset already finds no steps queued.
    queuedSteps.clear();
    GameEvents::Publish(GameEvents::Reset{});
    // Only subtracts: ending the game when time runs out is left to the countdown's next check.
    if (car)
        car->alarmTime -= static_cast<float>(seconds);
    ShakeCamera();
    for (const HighjackStep& step : solutionSteps()) {
        if (step.view)
            step.view->Unselect();
    }
    Vibrations::HeavyVibration(engine());
    if (view)
        view->SpawnFallingNum(seconds);
}

void HotwireController::ShakeCamera() {
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera)
        return;
    if (auto* shaker = camera->GetComponent<CameraShaker>())
        shaker->Shake();
}

void HotwireController::PerformStep(HighjackStepType type,
                                    const GameEvents::GameObjectRef& answerGO) {
    if (!running_) {
        // A part of the box reached by a tap through the car before the mission is under way
        // (from the brief or the walk): no step yet, and no cost; the part goes back as it was.
        GameEvents::Publish(GameEvents::Reset{});
        return;
    }
    HighjackStep step;
    step.type = type;
    step.answerGO = answerGO;
    SetHighjackStep(step);
}

void HotwireController::OnLidRemoved() {
    if (view)
        view->ShowTimeline();
}

void HotwireController::OnPipesConnected(const GameEvents::PipesConnected& msg) {
    PerformStep(HighjackStepType::PowerPipe, msg.answerGO);
}

void HotwireController::OnChangedChip(const GameEvents::ChangedChip& msg) {
    PerformStep(HighjackStepType::ReplaceChip, msg.answerGO);
}

void HotwireController::OnHackButtonPressed(const GameEvents::HackButtonPressed& msg) {
    PerformStep(HighjackStepType::PressButton, msg.answerGO);
}

void HotwireController::OnReplacedFuse(const GameEvents::ReplacedFuse& msg) {
    PerformStep(HighjackStepType::ReplaceFuse, msg.answerGO);
}

void HotwireController::OnSwitchToggled(const GameEvents::SwitchToggled& msg) {
    PerformStep(HighjackStepType::FlipSwitch, msg.answerGO);
}

void HotwireController::OnGameOver() {
    // The countdown, the answer checker and a success sequence under way: all of the attempt.
    StopAllCoroutines();
    alarmRanOut_ = false;
    if (view)
        view->Hide();
}

void HotwireController::OnWrongAnswer(const GameEvents::WrongAnswer& msg) {
    WrongAnswerPenalty(msg.penalty);
}

}  // namespace game
