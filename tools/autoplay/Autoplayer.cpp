/*
 * Turns the game's events into phases and lets the current phase move one scripted finger. After
 * each update the player subscribes to the event bus if needed, then steps the hints, the reaction
 * pause and the phase. Handlers for reaching a spot pick a phase from the target car or puzzle
 * box, and completion events end it. `seen_` gathers what happened in the mission for AutoplayRun
 * to report, and Forget clears it between missions.
 */
#include "tools/autoplay/Autoplayer.h"

#include <algorithm>
#include <string_view>

#include "engine/platform/Engine.h"
#include "game/flow/GameManager.h"
#include "game/heist/Car.h"
#include "game/heist/Door.h"
#include "game/heist/PlayerController.h"
#include "game/heist/ToolsHolder.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/meta/LevelCompleteController.h"
#include "game/meta/MissionBriefController.h"
#include "game/puzzles/IgnitionBox.h"
#include "tools/autoplay/BriefPhase.h"
#include "tools/autoplay/CablesPhase.h"
#include "tools/autoplay/GetawayPhase.h"
#include "tools/autoplay/HammerPhase.h"
#include "tools/autoplay/HotwirePhase.h"
#include "tools/autoplay/RingHackPhase.h"
#include "tools/autoplay/ScrewdriverKeyPhase.h"
#include "tools/autoplay/ScrewsPhase.h"
#include "tools/autoplay/SliderHackPhase.h"
#include "tools/autoplay/SlimJimPhase.h"
#include "tools/autoplay/WedgePhase.h"
#include "tools/autoplay/WheelBootPhase.h"

namespace tools {

using E = game::GameEvents;

Autoplayer::Autoplayer(engine::Engine& engine) : engine_(engine), finger_(engine, script_) {
    engine_.AddSystem(*this);
    engine_.SetScript(&script_);
    subscriptions_.reserve(16);
}

// The script is a member, so the engine has to let go of it before the members are destroyed.
Autoplayer::~Autoplayer() {
    engine_.SetScript(nullptr);
    engine_.RemoveSystem(*this);
}

// `boxesSeen_` is left alone, so a kind of box met in an earlier mission still counts as known in
// the next.
void Autoplayer::Forget() {
    End();
    seen_ = Seen{};
    hints_.Forget();
}

void Autoplayer::Listen() {
    subscriptions_.clear();
    On<E::CarSelected>([this](const auto& m) { OnCarSelected(m); });
    On<E::MissionBriefClosed>([this] {
        seen_.briefClosed = true;
        // Read here, `alarmTime` is the whole alarm; OnGameOver reads the same field again for
        // what is left. With 45 here and 21 at the win, the report shows 21s/45s.
        if (game::GameManager* gm = Manager(); gm && gm->targetCar)
            seen_.alarm = gm->targetCar->alarmTime;
        End();
    });
    On<E::ReachedWheel>([this] { OnReachedWheel(); });
    On<E::WheelFixed>([this] { EndPuzzle(); });
    On<E::ReachedDoor>([this] { OnReachedDoor(); });
    On<E::CarUnlocked>([this] { EndPuzzle(); });
    On<E::ReachedBoxLid>([this] { OnReachedBoxLid(); });
    On<E::LidRemoved>([this](const auto& m) { OnLidRemoved(m); });
    On<E::ReachedCableBox>([this] { OnReachedCableBox(); });
    On<E::BoxPhaseFinished>([this] { EndPuzzle(); });
    On<E::ReachedIgnition>([this] { OnReachedIgnition(); });
    On<E::GameOver>([this](const auto& m) { OnGameOver(m); });
    On<E::OBEvents::OnBoardingTrigger>(
        [this](const E::OBEvents::OnBoardingTrigger& m) { hints_.OnTrigger(engine_, m.type); });
}

void Autoplayer::AfterUpdate() {
    // Each load of the game scene makes a new bus.
    if (E::IsInitialized() && (subscriptions_.empty() || !subscriptions_.front().Connected()))
        Listen();
    // Checked after subscribing, so events still arrive and change phases during a pause; just the
    // hints, the reaction and the phase stand still.
    if (paused_ && paused_())
        return;
    hints_.Look(engine_);
    // A new puzzle or screen is looked at before it is touched.
    const bool reacting = reaction_.Running(finger_);
    // A mini-game whose hint is due is first touched once the hint is up: that touch both
    // dismisses the hint and plays.
    if (phase_ && !reacting && !hints_.Waiting())
        phase_->Play(finger_);
}

game::GameManager* Autoplayer::Manager() const {
    return engine_.scenes.FindObjectOfType<game::GameManager>();
}

// What a puzzle phase needs from the scene. A null `car` means there is nothing to play, so
// handlers test it before using the rest.
struct Autoplayer::Heist {
    game::Car* car = nullptr;
    engine::Handle<game::ToolsHolder> hand;
};

// Being empty while losing is how a mission gets lost: the wheel, door, lid and ignition handlers
// then start no phase and the alarm runs out. The brief and the getaway don't ask here.
Autoplayer::Heist Autoplayer::Target() const {
    if (losing_)
        return {};
    game::GameManager* gm = Manager();
    if (!gm || !gm->targetCar || !gm->player)
        return {};
    return {gm->targetCar.get(), gm->player->toolsHolder};
}

void Autoplayer::Begin(std::unique_ptr<AutoplayPhase> phase) {
    End();
    phase_ = std::move(phase);
    reaction_.Start(pacer_.Reaction());
}

// Tests whether a result exists, not whether it was a win, so after a loss this does nothing
// either; OnGameOver has already ended the phase.
void Autoplayer::EndPuzzle() {
    // The last puzzle's completion can win the mission before it reaches this player: the
    // getaway that began with the win goes on.
    if (!seen_.won)
        End();
}

// Lifting the finger keeps a press from a half-done gesture from carrying over into the next
// phase.
void Autoplayer::End() {
    phase_.reset();
    finger_.Lift();
}

void Autoplayer::OnCarSelected(const E::CarSelected& msg) {
    seen_.selected = true;
    seen_.car = msg.car ? msg.car->name : std::string();
    // Stored before the early return below, so a second selection still updates the car and
    // mission that get reported.
    seen_.mission = msg.missionData;
    // A declined VIP job selects again while the brief is open.
    if (dynamic_cast<BriefPhase*>(phase_.get()))
        return;
    if (game::GameManager* gm = Manager())
        Begin(std::make_unique<BriefPhase>(gm->missionBriefController, videos_));
}

void Autoplayer::OnReachedWheel() {
    const Heist heist = Target();
    if (heist.car && heist.car->wheelFixStep == game::WheelFixStep::WheelBoot)
        Begin(std::make_unique<WheelBootPhase>(heist.car->wheelBoot, heist.hand, pacer_));
}

void Autoplayer::OnReachedDoor() {
    const Heist heist = Target();
    if (!heist.car)
        return;
    const game::Car& car = *heist.car;
    switch (car.breakInStep) {
        case game::BreakInStepType::SlimJim:
            Begin(std::make_unique<SlimJimPhase>(car.door, heist.hand, pacer_));
            break;
        case game::BreakInStepType::breakWindow:
            // The window is reached through the door, so without a door no phase starts.
            if (car.door)
                Begin(std::make_unique<HammerPhase>(car.door->window, heist.hand, pacer_));
            break;
        case game::BreakInStepType::SliderHack:
            Begin(std::make_unique<SliderHackPhase>(heist.hand, pacer_));
            break;
        case game::BreakInStepType::None:
            End();
            break;
    }
}

void Autoplayer::OnReachedBoxLid() {
    const Heist heist = Target();
    if (!heist.car)
        return;
    switch (heist.car->openLidStep) {
        case game::OpenLidStepType::Screws:
            Begin(std::make_unique<ScrewsPhase>(heist.car->puzzleBoxLid, heist.hand, pacer_));
            break;
        case game::OpenLidStepType::WedgeOpen:
            Begin(std::make_unique<WedgePhase>(heist.hand, pacer_));
            break;
        case game::OpenLidStepType::None:
            End();
            break;
    }
}

void Autoplayer::OnLidRemoved(const E::LidRemoved& msg) {
    ++seen_.lidsRemoved;
    seen_.lidRemoved = msg.lidType;
    EndPuzzle();
}

void Autoplayer::OnReachedCableBox() {
    // This handler works from the manager's puzzle box and doesn't go through Target, so it needs
    // its own check for losing.
    if (losing_)
        return;
    game::GameManager* gm = Manager();
    if (!gm || !gm->puzzleBox || gm->puzzleBox->steps.empty())
        return;
    // With `mistakes_` each box is got wrong first; with the pace's `firstBoxWrong` just the first
    // of its kind is.
    bool wrongFirst = mistakes_;
    if (pacer_.pace().firstBoxWrong && seen_.mission.puzzleBoxPrefab) {
        // A box without its lid is the same kind of box.
        std::string box = seen_.mission.puzzleBoxPrefab->name;
        // "CrateOpen" is cut to "Crate", so whichever of the two comes second is found in
        // `boxesSeen_` and isn't got wrong on that account.
        if (const std::string_view open = "Open"; box.ends_with(open))
            box.resize(box.size() - open.size());
        if (std::find(boxesSeen_.begin(), boxesSeen_.end(), box) == boxesSeen_.end()) {
            boxesSeen_.push_back(box);
            wrongFirst = true;
        }
    }
    Begin(std::make_unique<HotwirePhase>(gm->hotWireController, gm->puzzleBox, pacer_, wrongFirst));
}

void Autoplayer::OnReachedIgnition() {
    const Heist heist = Target();
    if (!heist.car || !heist.car->ignition)
        return;
    // The phase follows the box's own `type`, not the mission's `IgnitionStep`, which is what the
    // report prints.
    const game::IgnitionBox& ignition = *heist.car->ignition;
    switch (ignition.type) {
        case game::IgnitionStepType::Wires:
            Begin(std::make_unique<CablesPhase>(ignition.ignitionCables, heist.hand, pacer_));
            break;
        case game::IgnitionStepType::ScrewdriverKey:
            Begin(std::make_unique<ScrewdriverKeyPhase>(heist.hand, pacer_));
            break;
        case game::IgnitionStepType::CircleHack:
            Begin(std::make_unique<RingHackPhase>(heist.hand, pacer_));
            break;
        case game::IgnitionStepType::None:
            End();
            break;
    }
}

void Autoplayer::OnGameOver(const E::GameOver& msg) {
    // The first result stands: a later GameOver changes neither `won` nor `alarmLeft`.
    if (!seen_.won) {
        seen_.won = msg.win;
        if (game::GameManager* gm = Manager(); gm && gm->targetCar)
            seen_.alarmLeft = msg.win ? gm->targetCar->alarmTime : 0;
    }
    End();
    // A won car is revved and driven off, and the reward screens are left for the garage.
    game::GameManager* gm = Manager();
    // After a loss no phase follows, which leaves the finger free for AutoplayRun to tap the retry
    // button.
    if (msg.win && gm && gm->levelCompleteController)
        Begin(std::make_unique<GetawayPhase>(gm->levelCompleteController, videos_));
}

}  // namespace tools
