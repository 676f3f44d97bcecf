/*
 * Turns the arguments after the program name into one Options value, or throws UsageError at the
 * first problem, so a caller gets either a complete result or none. ParseCommandLine walks the
 * list once from left to right, and flags that take a value fetch it through ValueOf, which moves
 * the shared index on. Each value is checked as it is read; rules between flags wait until the
 * whole line is known. The help text and the choice of the default data folder live here too, and
 * the first shows the result of the second.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/JsonFile.h"

namespace app {

namespace {

// An argument as a message shows it: on one line, cut short.
std::string Shown(const std::string& text) {
    return engine::ShortText(text);
}

// Moves the caller's index onto the value, so the loop's own step then goes to the next flag. The
// bound is tested before the move, while args[i] still names the flag for the message. Whatever
// follows is taken as the value, even if it looks like a flag: "--record --headless" records to a
// file called --headless.
const std::string& ValueOf(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size())
        throw UsageError(Shown(args[i]) + " needs a value");
    return args[++i];
}

// Accepts the text only if strtoll consumed it whole: "12a" stops at the a and is refused. An
// empty text would stop at its own terminator and look whole, so it is tested separately. The
// range is min up to the largest long long; callers that store an int must check their own upper
// limit first.
long long ParseInteger(const std::string& flag, const std::string& text, long long min) {
    // strtoll sets errno on overflow but does not clear it on success, so a leftover ERANGE would
    // condemn a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || value < min) {
        throw UsageError(flag + ": " + Shown(text) + " is not a whole number of at least " +
                         std::to_string(min));
    }
    return value;
}

// "540x960": two whole numbers within the window limits.
WindowSize ParseSize(const std::string& text) {
    const std::string bad = "--size: " + Shown(text) + " is not WIDTHxHEIGHT with sides of " +
                            std::to_string(Options::kMinWindowSide) + " to " +
                            std::to_string(Options::kMaxWindowSide) + " pixels";
    // Splits at the first x: "540x960" has it at index 3 and gives "540" and "960". With
    // "540x960x2" the second part is "960x2", which the digit check below refuses.
    const std::size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        throw UsageError(bad);
    int sides[2] = {0, 0};
    const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        const std::string& p = parts[i];
        // Digits only rules out signs and spaces, and at most five of them keeps stoi from
        // overflowing: the largest value it can see is 99999, which the side limit then refuses.
        if (p.find_first_not_of("0123456789") != std::string::npos || p.size() > 5)
            throw UsageError(bad);
        sides[i] = std::stoi(p);
        if (sides[i] < Options::kMinWindowSide || sides[i] > Options::kMaxWindowSide)
            throw UsageError(bad);
    }
    return {sides[0], sides[1]};
}

}  // namespace

// Flags may come in any order, and a repeated one overwrites its earlier value. To add a flag, add
// its branch here, its line in UsageText, and any rule about other flags after the loop, where the
// order no longer matters.
Options ParseCommandLine(const std::vector<std::string>& args) {
    Options opts;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A reference to the element, not to the position: it still names the flag after ValueOf
        // has moved i.
        const std::string& a = args[i];
        if (a == "--headless") {
            opts.headless = true;
        } else if (a == "--fullscreen") {
            opts.fullscreen = true;
        } else if (a == "--size") {
            opts.size = ParseSize(ValueOf(args, i));
        } else if (a == "--screenshot") {
            opts.screenshot = ValueOf(args, i);
            const std::string& s = opts.screenshot;
            // At least five characters means a name before the ending, so ".png" alone is refused;
            // it also keeps size() - 4 from wrapping around on shorter names. The comparison is
            // case-sensitive.
            if (s.size() < 5 || s.compare(s.size() - 4, 4, ".png") != 0)
                throw UsageError("--screenshot: " + Shown(s) + " is not a .png file name");
        } else if (a == "--help" || a == "-h") {
            // Only sets the switch: the rest of the line is still parsed, so an unknown option
            // after --help throws before any help is printed.
            opts.help = true;
        } else if (a == "--version") {
            opts.version = true;
        } else if (a == "--autoplay") {
            opts.autoplay = true;
        } else if (a == "--missions") {
            const long long missions = ParseInteger(a, ValueOf(args, i), 1);
            // Checked while still a long long, so the cast to int below cannot cut off a huge
            // number.
            if (missions > Options::kMaxMissions) {
                throw UsageError("--missions: at most " + std::to_string(Options::kMaxMissions));
            }
            opts.missions = static_cast<int>(missions);
        } else if (a == "--autoplay-mistakes") {
            opts.autoplayMistakes = true;
        } else if (a == "--autoplay-videos") {
            opts.autoplayVideos = true;
        } else if (a == "--autoplay-consent") {
            const std::string& answer = ValueOf(args, i);
            if (answer != "accept" && answer != "refuse")
                throw UsageError("--autoplay-consent: " + answer + " is not accept or refuse");
            opts.autoplayRefuseConsent = answer == "refuse";
            // "accept" leaves autoplayRefuseConsent at its default, so this second switch is what
            // lets the check after the loop notice the flag. autoplayPaceGiven does the same for
            // "perfect".
            opts.autoplayConsentGiven = true;
        } else if (a == "--autoplay-pace") {
            const std::string& pace = ValueOf(args, i);
            if (pace != "human" && pace != "perfect")
                throw UsageError("--autoplay-pace: " + Shown(pace) + " is not human or perfect");
            opts.autoplayHumanPace = pace == "human";
            opts.autoplayPaceGiven = true;
        } else if (a == "--autoplay-lose") {
            // Missions count from 1 because 0 in autoplayLose means that none is lost.
            const long long lose = ParseInteger(a, ValueOf(args, i), 1);
            if (lose > Options::kMaxMissions)
                throw UsageError("--autoplay-lose: at most " +
                                 std::to_string(Options::kMaxMissions));
            opts.autoplayLose = static_cast<int>(lose);
        } else if (a == "--record") {
            opts.record = ValueOf(args, i);
            if (opts.record.empty())
                throw UsageError("--record: the file name is empty");
        } else if (a == "--replay") {
            opts.replay = ValueOf(args, i);
            if (opts.replay.empty())
                throw UsageError("--replay: the file name is empty");
        } else if (a == "--monkey") {
            const std::string& text = ValueOf(args, i);
            char* end = nullptr;
            const float seconds = std::strtof(text.c_str(), &end);
            // strtof also reads "inf" and "nan", hence isfinite. Zero is refused because
            // monkeySeconds uses it for "no monkey".
            if (text.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 ||
                seconds > 1e6f)
                throw UsageError("--monkey: " + text + " is not a number of seconds");
            opts.monkeySeconds = seconds;
        } else if (a == "--replay-any-version") {
            opts.replayAnyVersion = true;
        } else if (a == "--quality") {
            const std::string& text = ValueOf(args, i);
            if (text.size() != 1 || text[0] < '1' || text[0] > '5')
                throw UsageError("--quality: " + text + " is not a quality level from 1 to 5");
            // The check above left one character from '1' to '5', so '3' - '0' gives 3.
            opts.quality = text[0] - '0';
        } else if (a == "--verbose") {
            opts.verbose = true;
        } else if (a == "--data-dir") {
            opts.dataDir = ValueOf(args, i);
            // An empty dataDir stands for the default folder in Options, so an empty value must
            // not get through as if it had been chosen.
            if (opts.dataDir.empty())
                throw UsageError("--data-dir: the folder name is empty");
        } else if (a == "--content-dir") {
            opts.contentDir = ValueOf(args, i);
            // An empty name would quietly mean the built-in content.
            if (opts.contentDir.empty())
                throw UsageError("--content-dir: the folder name is empty");
            // With an error code, a folder that is missing or cannot be examined gives false
            // instead of a filesystem exception, so it gets the message below.
            std::error_code ec;
            if (!std::filesystem::is_directory(opts.contentDir, ec))
                throw UsageError("--content-dir: " + Shown(opts.contentDir) + " is not a folder");
        } else if (a == "--seed") {
            // Parsed as a signed number, so seeds run from 0 to the largest long long, not over
            // the full unsigned range.
            opts.seed = static_cast<std::uint64_t>(ParseInteger(a, ValueOf(args, i), 0));
        } else if (a == "--frames") {
            opts.frames = ParseInteger(a, ValueOf(args, i), 0);
        } else if (a == "--fixed-dt") {
            const std::string& text = ValueOf(args, i);
            char* end = nullptr;
            // Both limits are allowed: "0.1" is read as the same float as kMaxFixedDt. A NaN would
            // pass both range comparisons, which is why the check includes isfinite.
            const float dt = std::strtof(text.c_str(), &end);
            // Below a millisecond a run would crawl (1e-45 stalls it); above a tenth of a second
            // the fixed physics steps pile up behind each frame.
            if (text.empty() || *end != '\0' || !std::isfinite(dt) || dt < Options::kMinFixedDt ||
                dt > Options::kMaxFixedDt) {
                throw UsageError("--fixed-dt: " + Shown(text) +
                                 " is not a frame time from 0.001 to 0.1 seconds");
            }
            opts.fixedDt = dt;
        } else {
            throw UsageError("unknown option " + Shown(a) + " (see --help)");
        }
    }
    // From here on the rules concern combinations, and the first one broken is the one reported.
    if (!opts.screenshot.empty() && opts.headless)
        throw UsageError("--screenshot draws with GL and cannot run --headless");
    if (!opts.screenshot.empty() && opts.autoplay)
        throw UsageError("--screenshot and --autoplay do not go together");
    if (opts.missions != 1 && !opts.autoplay)
        throw UsageError("--missions needs --autoplay");
    if ((opts.autoplayMistakes || opts.autoplayLose > 0) && !opts.autoplay)
        throw UsageError("--autoplay-mistakes and --autoplay-lose need --autoplay");
    if (opts.autoplayPaceGiven && !opts.autoplay)
        throw UsageError("--autoplay-pace needs --autoplay");
    if ((opts.autoplayVideos || opts.autoplayConsentGiven) && !opts.autoplay)
        throw UsageError("--autoplay-videos and --autoplay-consent need --autoplay");
    // frames is optional and an unset one never equals 0, so this catches only an explicit
    // "--frames 0".
    if (opts.autoplay && opts.frames == 0)
        throw UsageError("--frames: an autoplay mission needs at least one frame");
    if (!opts.replay.empty() && (opts.autoplay || !opts.record.empty()))
        throw UsageError("--replay plays a recording: it takes neither --autoplay nor --record");
    // --screenshot needs no mention: it was refused with --headless above, and the monkey requires
    // --headless. --record stays allowed and names the monkey's recording.
    if (opts.monkeySeconds > 0 && (!opts.headless || opts.autoplay || !opts.replay.empty()))
        throw UsageError(
            "--monkey plays headless, by itself: add --headless, leave out "
            "--autoplay and --replay");
    if (opts.replayAnyVersion && opts.replay.empty())
        throw UsageError("--replay-any-version needs --replay");
    // RunScreenshot plays frames - 1 frames, asks for the picture and plays one more; zero would
    // make the first count -1.
    if (!opts.screenshot.empty() && opts.frames == 0)
        throw UsageError("--screenshot needs at least one frame");
    return opts;
}

// The data folder shown is the one this user's environment gives. The other numbers are plain
// text, so a change to a default or limit in Options, such as 540x960 or 1/60 = 0.0166667, must be
// repeated here.
std::string UsageText() {
    return "usage: joyride [options]\n"
           "  --headless          run without a window (and without GL)\n"
           "  --size WxH          window size (default 540x960)\n"
           "  --fullscreen        start full screen (F11 toggles; F12 saves a screenshot)\n"
           "  --screenshot FILE   render --frames frames (default 1) at --fixed-dt, save the\n"
           "                      last one as a PNG and exit; offscreen when there is no display\n"
           "  --data-dir DIR      folder for prefs.json and logs (default: " +
           DefaultDataDir() +
           ")\n"
           "  --content-dir DIR   read the data assets (missions, cars) from the folder DIR\n"
           "  --seed S            seed of the random generator (default 0)\n"
           "  --frames N          stop after N frames (with --autoplay: the frames a mission\n"
           "                      may take before it counts as stalled)\n"
           "  --autoplay          the autoplay player plays; prints one line per mission\n"
           "  --missions N        missions the autoplay player plays in a row, won or lost\n"
           "                      (default 1)\n"
           "  --autoplay-mistakes the autoplay player first gets each hotwiring order wrong\n"
           "  --autoplay-pace human|perfect\n"
           "                      how fast and surely the autoplay player plays (default\n"
           "                      perfect; human reacts, pauses, drags at a finger's speed,\n"
           "                      searches and gets each new seat box wrong once)\n"
           "  --autoplay-lose K   the autoplay player loses mission K of the run by waiting out\n"
           "                      the alarm, then retries it\n"
           "  --autoplay-videos   the autoplay player takes every offer a video pays (VIP jobs,\n"
           "                      multiplied cash, bonus progress, crew, the briefcase, garage\n"
           "                      video steps) and watches each sponsor break to its end\n"
           "  --autoplay-consent accept|refuse\n"
           "                      how the autoplay player answers the consent dialog (default\n"
           "                      accept; refuse turns both switches off and goes on without)\n"
           "  --fixed-dt SECONDS  frame time of headless and screenshot runs, 0.001 to 0.1\n"
           "                      (default 0.0166667)\n"
           "  --record FILE       write a recording of play (input, frame times, answers) to FILE\n"
           "  --replay FILE       play a recording back (into a fresh data folder unless\n"
           "                      --data-dir names an empty one); with --screenshot, of its end\n"
           "  --replay-any-version  replay a recording made by another version or data\n"
           "  --monkey SECONDS    with --headless: random input plays for SECONDS of game time\n"
           "                      and every rule of the game is checked each frame (in a fresh\n"
           "                      data folder unless --data-dir; recorded to monkey.replay)\n"
           "  --quality N         drawing quality from 1 (fastest) to 5 (finest; the default)\n"
           "  --verbose           print debug log lines\n"
           "  --version           print the version of the program and of its data assets\n"
           "  --help              this text\n";
}

// A variable that is set but empty counts as unset; otherwise an empty XDG_DATA_HOME would give
// "/joyride" at the root of the file system. The last resort is relative, so it depends on the
// folder the program was started in.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/joyride";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/joyride";
    }
    return "data";
}

}  // namespace app
