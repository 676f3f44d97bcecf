#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "game/core/LevelCars.h"
#include "tools/autoplay/Pace.h"
#include "tools/autoplay/ServicesPlay.h"

namespace engine {
class Engine;
class Platform;
}  // namespace engine

namespace game {
class GameManager;
}

namespace tools {

class Autoplayer;
class HomeOffersPlay;

// Plays missions one after another with the autoplay player, from the start-up scene already
// loaded, printing one line per mission and a summary at the end. It taps the garage home's start
// button when a run lands there; after a win it revs and drives off, collects the reward, leaves
// the progress panel and taps the garage home's start button, which loads the game scene for the
// next mission (the last mission ends on the home); after a loss it taps the game-over retry:
//   mission 1: car=Hatchback breakIn=SlimJim lid=Screws ignition=Wires result=won time=23.4s
//       left=21s/45s
//   missions: 11 won, 0 lost, smallest margin 12s/45s (26%) in mission 3
// `time` runs from the start of the mission (the brief) to its result; `left` is what the
// countdown still held at the result, of the car's whole alarm (0 after a loss).
// The services' own dialogs are answered as they come (consent as the options say, "Later" on
// the rating dialog), and sponsor breaks are watched to their end.
// The mission to lose is lost by waiting out the alarm, and the retry plays it again (the stored
// mission index stays); every mission played, won or lost, counts towards `missions`.
// A mission with a puzzle the player cannot play yet is skipped with a line saying why (the
// stored mission index moves on past it). Returns 0 once every mission finished as asked; 1
// after writing to `err` which mission stalled, in which phase, when one runs past its frame
// limit, or which missions ended otherwise than asked (a loss it was not asked for, or a win of
// the mission it was to lose).
class AutoplayRun {
public:
    struct Options {
        int missions = 1;
        // Frames a mission may take, brief included, before it counts as stalled.
        long long frameLimit = 60LL * 60 * 5;
        bool mistakes = false;  // the hotwiring is got wrong first
        // How fast and how surely the player plays; `seed` varies a human pace's reactions.
        Pace pace = Pace::Perfect();
        std::uint64_t seed = 0;
        int loseMission = 0;  // counted from 1; 0: none is lost on purpose
        // Frames the player looks at each hint before touching.
        int hintLinger = 0;
        // Draws every frame; without, only what `afterFrame` asks for is drawn.
        bool drawEveryFrame = true;
        // After each frame's step, with the player.
        std::function<void(const Autoplayer&)> afterFrame;
        // Every offer a video pays is taken (VIP, multiply, bonus progress, crew, the
        // briefcase, the garage's video steps) and each sponsor break watched to its end.
        bool videos = false;
        // How the consent dialog is answered, when it shows.
        ServicesPlay::Consent consent = ServicesPlay::Consent::Accept;
    };

    enum class Status { Playing, Finished, Failed };

    AutoplayRun(engine::Engine& engine, engine::Platform& platform, Options options);
    AutoplayRun(const AutoplayRun&) = delete;
    AutoplayRun& operator=(const AutoplayRun&) = delete;
    ~AutoplayRun();

    // Runs frames on `platform` until every mission is over.
    int Run(std::ostream& out, std::ostream& err);
    // What Run does after each frame, for a caller whose frames come from elsewhere (a browser
    // page's animation frames): looks at the frame just run and touches for the next one.
    // Finished once every mission is over; Failed after saying why on `err`.
    Status AfterFrame(std::ostream& out, std::ostream& err);

    // Why the player cannot play a mission yet, or empty when it can.
    static std::string UnplayablePuzzle(const game::LevelCars& mission);

private:
    struct Mission;

    void BeginMission();
    // The mission's line and the run's tallies, once per mission.
    void RecordResult(std::ostream& out, bool won);
    bool StepGetaway(game::GameManager* gm);
    void Reload(game::GameManager* gm);
    Status EndMission(std::ostream& out, std::ostream& err);

    engine::Engine& engine_;
    engine::Platform& platform_;
    Options options_;
    std::unique_ptr<Autoplayer> player_;
    std::unique_ptr<ServicesPlay> services_;
    std::unique_ptr<HomeOffersPlay> offers_;
    std::unique_ptr<Mission> mission_;
    int index_ = 1;                // the mission being played, from 1
    std::vector<int> unexpected_;  // missions whose result was not the one asked for
    int won_ = 0;
    int lost_ = 0;
    // The win with the smallest share of its alarm left: mission, seconds left, alarm.
    int closest_ = 0;
    float closestLeft_ = 0;
    float closestAlarm_ = 0;
};

}  // namespace tools
