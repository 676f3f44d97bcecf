#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// A command line the program cannot run with; main prints it on one line and exits 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A window size in window coordinates.
struct WindowSize {
    int width = 540;
    int height = 960;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

struct Options {
    static constexpr int kMinWindowSide = 16;
    static constexpr int kMaxWindowSide = 8192;
    static constexpr int kMaxMissions = 100000;
    static constexpr float kMinFixedDt = 0.001f;
    static constexpr float kMaxFixedDt = 0.1f;

    bool headless = false;
    bool fullscreen = false;
    bool help = false;
    bool version = false;  // print the program's and the data's versions and exit
    bool verbose = false;
    std::string dataDir;     // empty: the default data folder
    std::string contentDir;  // empty: the game's own data assets
    std::uint64_t seed = 0;
    std::optional<long long> frames;  // frames to run (screenshots: 1 unless given)
    float fixedDt = 1.0f / 60;        // the frame delta of headless and screenshot runs
    std::optional<WindowSize> size;   // unset: the portrait default
    std::string screenshot;           // render, save the last frame here as PNG, exit
    bool autoplay = false;            // the autoplay player plays `missions` missions
    int missions = 1;
    bool autoplayMistakes = false;       // the autoplay player gets the hotwiring wrong first
    int autoplayLose = 0;                // this mission of the run (from 1) is lost; 0: none
    bool autoplayHumanPace = false;      // the autoplay player plays at a casual player's pace
    bool autoplayPaceGiven = false;      // --autoplay-pace was on the line
    std::string record;                  // write a recording of play here
    std::string replay;                  // play this recording back instead of live input
    bool replayAnyVersion = false;       // replay a recording made by another version too
    float monkeySeconds = 0;             // > 0: random input plays for this much game time
    bool autoplayVideos = false;         // the autoplay player takes the video offers
    bool autoplayRefuseConsent = false;  // the autoplay player refuses consent
    bool autoplayConsentGiven = false;   // --autoplay-consent was on the line
    std::optional<int> quality;          // the quality level, 1..5; unset: the desktop default
};

Options ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// $XDG_DATA_HOME/joyride, else ~/.local/share/joyride, else ./data.
std::string DefaultDataDir();

}  // namespace app
