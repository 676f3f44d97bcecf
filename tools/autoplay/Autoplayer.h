#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/FrameSystem.h"
#include "game/core/GameEvents.h"
#include "game/core/LevelCars.h"
#include "game/core/MessageBroker.h"
#include "tools/autoplay/AutoplayPhase.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/HintWatch.h"
#include "tools/autoplay/Pace.h"
#include "tools/autoplay/PhaseKit.h"

namespace engine {
class Engine;
}

namespace game {
class GameManager;
}

namespace tools {

// A scripted player that plays missions through touches only, as a person would: it listens to
// the game's bus to know the phase, looks where the things to touch are, and plans its finger
// on the engine's scripted touches one frame ahead. It never calls the game or publishes.
// Takes part in every frame from construction (after Update), whoever runs the frames.
class Autoplayer final : public engine::FrameSystem {
public:
    // What the player has seen of the mission in play since the last Forget.
    struct Seen {
        bool selected = false;  // a car was chosen (the brief opened)
        std::string car;        // the template of the car chosen last
        game::LevelCars mission;
        bool briefClosed = false;
        std::optional<bool> won;  // the mission's result, once in
        int lidsRemoved = 0;
        game::OpenLidStepType lidRemoved = game::OpenLidStepType::None;
        // The car's alarm in seconds as the brief closed, and what was left of it at the result
        // (whole seconds, as the countdown shows them); 0 until known.
        float alarm = 0;
        float alarmLeft = 0;
    };

    explicit Autoplayer(engine::Engine& engine);
    ~Autoplayer() override;
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    const Seen& seen() const { return seen_; }
    // The hints that came up since the last Forget, in order.
    const std::vector<std::string>& hintsShown() const { return hints_.shown(); }
    // The hotwiring is first tapped in a wrong order, which costs its penalty, then solved.
    void SetMistakes(bool on) { mistakes_ = on; }
    // Plays the brief, then leaves the car alone until the alarm runs out.
    void SetLosing(bool on) { losing_ = on; }
    // How fast and how surely it plays (default: perfect); `seed` varies its reactions.
    void SetPace(const Pace& pace, std::uint64_t seed) { pacer_ = Pacer(pace, seed); }
    // Frames to look at each hint as it comes up before the next touch.
    void SetHintLinger(int frames) { hints_.SetLinger(frames); }
    // Takes the VIP job and the level-complete videos (once each) instead of declining.
    void SetVideos(bool on) { videos_ = on; }
    // While this answers true (a services dialog or a break is up) the phases wait.
    void SetPaused(std::function<bool()> paused) { paused_ = std::move(paused); }
    // Before the next mission: forgets the last one and lifts the finger.
    void Forget();
    // The one finger, for the menu taps between missions (home start, game-over retry).
    Finger& finger() { return finger_; }
    // The phase being played, "idle" between phases.
    const char* phaseName() const {
        if (phase_)
            return phase_->name();
        return losing_ && seen_.briefClosed ? "waiting out the alarm" : "idle";
    }

    void AfterUpdate() override;

private:
    // The car to break into and the player's hand; no car while losing or before the game has
    // both.
    struct Heist;

    void Listen();
    template <class M, class F>
    void On(F handler) {
        subscriptions_.push_back(game::GameEvents::Receive<M>()->Subscribe(std::move(handler)));
    }
    game::GameManager* Manager() const;
    Heist Target() const;
    void Begin(std::unique_ptr<AutoplayPhase> phase);
    void End();
    // A puzzle reported done: its phase ends.
    void EndPuzzle();

    void OnCarSelected(const game::GameEvents::CarSelected& msg);
    void OnReachedWheel();
    void OnReachedDoor();
    void OnReachedBoxLid();
    void OnReachedCableBox();
    void OnReachedIgnition();
    void OnLidRemoved(const game::GameEvents::LidRemoved& msg);
    void OnGameOver(const game::GameEvents::GameOver& msg);

    engine::Engine& engine_;
    engine::ScriptedTouches script_;
    Finger finger_;
    std::unique_ptr<AutoplayPhase> phase_;
    HintWatch hints_;
    Seen seen_;
    Pacer pacer_;
    Pause reaction_;  // from a phase's start to its first touch
    // The seat boxes met so far in the run (by template), for the pace's first wrong try.
    std::vector<std::string> boxesSeen_;
    bool mistakes_ = false;
    bool losing_ = false;
    bool videos_ = false;
    std::function<bool()> paused_;
    // Ended all at once when the game scene replaces the bus; then made again.
    std::vector<engine::Connection> subscriptions_;
};

}  // namespace tools
