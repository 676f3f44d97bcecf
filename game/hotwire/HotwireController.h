#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "game/core/CarBody.h"
#include "game/core/GameEvents.h"
#include "game/core/PenaltyType.h"
#include "game/hotwire/HighjackStep.h"

namespace game {

class HotwireView;
class PuzzleBox;

// The alarm countdown of a theft and the hotwiring in the seat box: performed steps are queued
// on the timeline and checked against the box's solution; wrong answers cost seconds.
class HotwireController : public engine::Component {
public:
    // Authored.
    engine::Handle<HotwireView> view;

    engine::Handle<CarBody> car;
    engine::Handle<PuzzleBox> puzzleBox;
    std::vector<HighjackStep> queuedSteps;
    std::int32_t nextStepIndex = 0;
    bool puzzleInactive = true;
    engine::TaskHandle timerRoutine;
    engine::TaskHandle answerCheckerRoutine;

    // The box's own step list (not a copy); empty without a box.
    const std::vector<HighjackStep>& solutionSteps() const;

    // From the game manager, once the mission's car and box exist: builds the hidden timeline.
    virtual void Init(engine::Handle<CarBody> newCar, engine::Handle<PuzzleBox> box);
    // From the game manager, when the player first reaches the car: the countdown starts (and
    // may end the mission at once when the car has no time).
    virtual void StartHighJack();

    void SetUpTimeLine();
    void SetHighjackStep(const HighjackStep& step);
    void WrongAnswerPenalty(PenaltyType penalty);
    // Highlights the icons at correct positions; true when the whole queue is correct.
    bool StepsInCorrectOrder();

    engine::Task StartCountdown();
    engine::Task AnswerChecker();
    engine::Task OnCorrectSequenceFound();

    // "M:SS" for a number of seconds left: 75 reads 1:15, 9 reads 0:09.
    static std::string FormatCountdown(float seconds);

    void OnLidRemoved();
    void OnPipesConnected(const GameEvents::PipesConnected& msg);
    void OnChangedChip(const GameEvents::ChangedChip& msg);
    void OnHackButtonPressed(const GameEvents::HackButtonPressed& msg);
    void OnReplacedFuse(const GameEvents::ReplacedFuse& msg);
    void OnSwitchToggled(const GameEvents::SwitchToggled& msg);
    void OnGameOver();
    void OnWrongAnswer(const GameEvents::WrongAnswer& msg);

    // Every sibling exists; the step messages are heard from the first frame on.
    void Start() override;
    // After every Update and timed sequence of the frame: where a time-out is published, so
    // that whatever completes in the frame the alarm reaches zero comes before it.
    void LateUpdate() override;

private:
    void PerformStep(HighjackStepType type, const GameEvents::GameObjectRef& answerGO);
    // Switches each queued position's icon highlight; returns how many positions are correct.
    std::size_t HighlightQueue();
    void ShakeCamera();
    void WriteCountdownLabel();

    bool alarmRanOut_ = false;  // set by the countdown's last tick, read in LateUpdate
    bool running_ = false;      // the countdown of this mission has started: steps count
};

}  // namespace game
