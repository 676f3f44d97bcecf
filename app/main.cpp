#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AnalyticsFile.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/ReplaySession.h"
#include "content/GameContent.h"
#include "content/QualityLevels.h"
#include "content/scenes/Scenes.h"
#include "content/screens/SaveNotice.h"
#include "content/services/LocalServices.h"
#include "engine/base/JsonFile.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Replay.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/prefs/FilePrefs.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneManager.h"
#include "game/data/DataError.h"
#include "game/flow/SaveCheck.h"
#include "game/services/SDKInitializer.h"
#include "game/util/ResolutionManager.h"
#include "tools/autoplay/AutoplayRun.h"
#include "tools/monkey/Monkey.h"

namespace {

constexpr long long kDefaultHeadlessFrames = 600;
// The run went on, but its progress could not be saved.
constexpr int kSaveFailedExit = 3;

// Reads only the environment and contacts no display server, so opening a window can still fail
// after this returns true.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* v = std::getenv(name); v && *v)
            return true;
    }
    return false;
}

// The window (for screenshots with no display, an offscreen GL surface). Whatever draws in it is
// attached here, so windowed and screenshot runs draw alike.
std::unique_ptr<engine::SdlPlatform> OpenWindow(engine::Engine& engine,
                                                engine::SdlPlatform::Options options) {
    // The platform must exist before the renderer, which is built on the platform's GL.
    auto platform = std::make_unique<engine::SdlPlatform>(engine, std::move(options));
    platform->SetRenderer(std::make_unique<engine::GlRenderer>(platform->gl()));
    return platform;
}

engine::SdlPlatform::Options WindowOptions(const app::Options& opts, const std::string& dataDir) {
    engine::SdlPlatform::Options o;
    const app::WindowSize size = opts.size.value_or(app::WindowSize{});
    o.width = size.width;
    o.height = size.height;
    o.fullscreen = opts.fullscreen;
    o.screenshotFolder = dataDir;
    o.playArea = game::ResolutionManager::kPlayAreaLimits;
    return o;
}

// The local services of a run: the analytics file, the remote variables, the sponsor break's
// settings and the rating dialog's memory. Their files are read first, so a broken one stops the
// run before the saved game is opened.
class RunServices {
public:
    RunServices(engine::Engine& engine, const std::string& contentDir, const std::string& dataDir)
        : analytics_(dataDir, engine.time, engine.log),
          local_(engine, contentDir, dataDir, analytics_),
          engine_(engine) {}
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;

    // Loads the start-up scene, which makes the services front, and starts the services.
    void LoadStartup() {
        engine_.scenes.LoadSceneImmediate(content::kStartupScene);
        if (const auto* file = dynamic_cast<const engine::FilePrefs*>(&engine_.prefs()))
            content::BuildSaveNotice(engine_, *file);
        local_.Attach();
    }

private:
    app::AnalyticsFile analytics_;
    content::LocalServices local_;
    engine::Engine& engine_;
};

// What a replay says once it has played: 0 when it played whole and held, 1 otherwise.
int ReplayOutcome(const engine::ReplayPlayer& player, const app::Options& opts,
                  const std::string& dataDir) {
    if (!player.divergence().empty()) {
        std::cerr << "joyride: replay " << opts.replay << ": " << player.divergence()
                  << " (the game or its data changed since it was recorded)\n";
        return 1;
    }
    if (!player.replay().finished) {
        std::cerr << "joyride: replay " << opts.replay << ": cut short after line "
                  << player.replay().lines << " (no closing line); played its " << player.played()
                  << " whole frames into " << dataDir << "\n";
        return 1;
    }
    if (!player.done()) {
        std::cout << "Replay stopped after " << player.played() << " of "
                  << player.replay().lastFrame << " frames.\n";
        return 0;
    }
    std::cout << "Replayed " << player.played() << " frames into " << dataDir << "\n";
    return 0;
}

// Renders the frames at the fixed delta, with no sound or rumble, and saves the last one.
// With a replay, its frames are the ones rendered (all of them unless --frames says).
int RunScreenshot(engine::Engine& engine, RunServices& services, const app::Options& opts,
                  const std::string& dataDir, std::optional<engine::ReplayFile> replay) {
    engine::SdlPlatform::Options o = WindowOptions(opts, dataDir);
    o.offscreen = !HasDisplay();
    o.fixedDelta = opts.fixedDt;
    o.vsync = false;
    o.maxFrameRate = 0;
    o.audio = false;
    o.haptics = false;
    const auto window = OpenWindow(engine, std::move(o));
    std::optional<engine::ReplayPlayer> player;
    engine::Platform* platform = window.get();
    if (replay) {
        player.emplace(std::move(*replay), window.get());
        engine.SetFrameTap(&*player);
        platform = &*player;
    }
    services.LoadStartup();
    const long long frames =
        opts.frames.value_or(player ? std::max(player->replay().lastFrame, 1LL) : 1);
    engine::RunFrames(engine, *platform, frames - 1);
    window->RequestScreenshot(opts.screenshot);
    engine::RunFrames(engine, *platform, 1);
    engine.prefs().Save();
    if (player)
        engine.SetFrameTap(nullptr);
    if (window->lastScreenshot() != opts.screenshot) {
        const std::string& why = window->screenshotError();
        std::cerr << "joyride: no screenshot: "
                  << (why.empty() ? "the game stopped before the last frame" : why) << "\n";
        return 1;
    }
    return 0;
}

// The window, or null after saying on one line why the run goes on headless.
std::unique_ptr<engine::Platform> TryWindow(engine::Engine& engine, const app::Options& opts,
                                            const std::string& dataDir,
                                            const engine::ReplayRecorder* recorder) {
    if (!HasDisplay()) {
        std::cout << "No display found: running headless.\n";
        return nullptr;
    }
    try {
        engine::SdlPlatform::Options o = WindowOptions(opts, dataDir);
        if (recorder) {
            o.keepRecording = [&engine, recorder, dataDir] {
                const std::string kept = app::KeepRecording(recorder->path(), dataDir);
                if (kept.empty())
                    engine.log.Warning("cannot keep a copy of the recording " + recorder->path());
                else
                    engine.log.Info("the recording of this play so far is kept in " + kept);
            };
        }
        return OpenWindow(engine, std::move(o));
    } catch (const std::runtime_error& e) {
        std::cout << "Cannot open a window (" << e.what() << "): running headless.\n";
        return nullptr;
    }
}

int Run(const app::Options& opts) {
    const std::string contentDir =
        opts.contentDir.empty() ? content::DefaultDataDir() : opts.contentDir;
    std::string dataDir = opts.dataDir.empty() ? app::DefaultDataDir() : opts.dataDir;
    // A replay plays from the data folder its recording began with, in a folder of its own.
    std::optional<engine::ReplayFile> replay;
    if (!opts.replay.empty()) {
        replay = engine::ReadReplay(opts.replay);
        const std::string mismatch = app::VersionMismatch(replay->header, contentDir);
        if (!mismatch.empty() && !opts.replayAnyVersion) {
            throw app::UsageError("--replay: " + opts.replay + " was " + mismatch +
                                  " (--replay-any-version plays it anyway)");
        }
        dataDir = app::PrepareReplayFolder(*replay, opts.dataDir);
    }
    // The monkey never plays over the player's save; what it played is always recorded.
    std::string recordPath = opts.record;
    // Play in the window is always recorded, so that F10 can keep it for a bug report.
    if (recordPath.empty() && !opts.headless && opts.screenshot.empty() && !replay &&
        opts.monkeySeconds <= 0 && HasDisplay()) {
        // The play before this one stays as previous-play.replay: it may be the one that crashed.
        const std::filesystem::path last = std::filesystem::path(dataDir) / "last-play.replay";
        std::error_code ec;
        std::filesystem::rename(last, std::filesystem::path(dataDir) / "previous-play.replay", ec);
        recordPath = last.string();
    }
    if (opts.monkeySeconds > 0) {
        if (opts.dataDir.empty())
            dataDir = app::FreshDataFolder("joyride-monkey");
        if (recordPath.empty())
            recordPath = (std::filesystem::path(dataDir) / "monkey.replay").string();
    }

    engine::Engine::Options engineOptions;
    engineOptions.seed = replay ? replay->header.seed : opts.seed;
    engineOptions.consoleLog = true;
    engine::Engine engine(std::move(engineOptions));
    engine.log.SetVerbose(opts.verbose);

    // Content first: a broken asset must stop the run before the saved game is opened.
    content::GameContent data;
    content::Install(engine, data, contentDir);
    // The device's own pick (phones) comes from the start-up scene; a desktop has none.
    engine.render.quality.SetQualityLevel(opts.quality.value_or(content::kDesktopQualityLevel));
    RunServices services(engine, contentDir, dataDir);
    // Then the data folder: a save that cannot be kept must stop the run before anything is
    // played, and touch nothing.
    if (const std::string problem = app::CheckDataFolder(dataDir); !problem.empty()) {
        std::cerr << "joyride: data folder " << engine::ShortText(dataDir, 200) << ": " << problem
                  << "\n";
        return 2;
    }
    std::optional<engine::ReplayRecorder> recorder;
    if (!recordPath.empty()) {
        std::error_code missing;  // a first start: the folder the save will go in
        std::filesystem::create_directories(std::filesystem::path(recordPath).parent_path(),
                                            missing);
        engine::ReplayHeader header;
        header.game = JOYRIDE_VERSION;
        header.data = content::DataVersion(contentDir);
        header.seed = opts.seed;
        header.files = app::DataFolderFiles(dataDir);
        try {
            recorder.emplace(recordPath, header);
            engine.SetFrameTap(&*recorder);
        } catch (const engine::ReplayError& e) {
            // Asked for, a recording that cannot be written stops the run; the window's own
            // recording only says so.
            if (recordPath == opts.record)
                throw;
            engine.log.Warning(std::string("play is not recorded: ") + e.what());
        }
    }
    auto filePrefs = std::make_unique<engine::FilePrefs>(dataDir, engine.log);
    if (!filePrefs->openError().empty()) {
        std::cerr << "joyride: " << engine::ShortText(filePrefs->openError(), 300)
                  << "; nothing was changed\n";
        return 2;
    }
    const engine::FilePrefs& savedPrefs = *filePrefs;
    engine.SetPrefs(std::move(filePrefs));
    game::CheckSavedTypes(engine.prefs(), engine.log);
    const auto finish = [&](int result) {
        // A save that is still failing at the end has lost the run's progress: say so in the
        // exit code, whatever the run itself returned.
        if (engine.prefs().Save())
            return result;
        std::cerr << "joyride: " << engine::ShortText(savedPrefs.writePath().string(), 200)
                  << " could not be saved (" << engine::ShortText(savedPrefs.saveError(), 200)
                  << ")\n";
        return kSaveFailedExit;
    };

    if (!opts.screenshot.empty())
        return finish(RunScreenshot(engine, services, opts, dataDir, std::move(replay)));
    std::unique_ptr<engine::Platform> platform;
    if (!opts.headless)
        platform = TryWindow(engine, opts, dataDir, recorder ? &*recorder : nullptr);
    const bool windowed = platform != nullptr;
    if (!windowed) {
        // The autoplay player aims at the screen, so it needs one even without a window.
        if (opts.size || opts.autoplay || opts.monkeySeconds > 0) {
            const app::WindowSize size = opts.size.value_or(app::WindowSize{});
            engine.input.SetScreenSize(size.width, size.height);
        }
        platform = std::make_unique<engine::HeadlessPlatform>(opts.fixedDt);
    }
    std::optional<engine::ReplayPlayer> player;
    if (replay) {
        player.emplace(std::move(*replay), windowed ? platform.get() : nullptr);
        engine.SetFrameTap(&*player);
    }
    services.LoadStartup();
    if (player) {
        long long left = opts.frames.value_or(-1);
        for (;;) {
            const long long ran = engine::RunFrames(engine, *player, left);
            if (left >= 0)
                left = std::max(0LL, left - ran);
            // A recorded play that went on after a quit (the monkey comes straight back).
            if (!engine.application.quitRequested || player->done() || left == 0)
                break;
            tools::Monkey::ComeBack(engine);
        }
        engine.prefs().Save();
        engine.SetFrameTap(nullptr);
        return ReplayOutcome(*player, opts, dataDir);
    }
    if (opts.monkeySeconds > 0) {
        tools::Monkey::Options monkeyOptions;
        monkeyOptions.seconds = opts.monkeySeconds;
        monkeyOptions.seed = opts.seed;
        monkeyOptions.dataDir = dataDir;
        const int result =
            tools::Monkey(engine, *platform, monkeyOptions).Run(std::cout, std::cerr);
        engine.prefs().Save();
        recorder->Finish();
        if (result != 0)
            std::cerr << "joyride: monkey: replay it with --replay " << recorder->path() << "\n";
        return result;
    }
    if (opts.autoplay) {
        tools::AutoplayRun::Options run;
        run.missions = opts.missions;
        run.mistakes = opts.autoplayMistakes;
        run.loseMission = opts.autoplayLose;
        run.pace = opts.autoplayHumanPace ? tools::Pace::Human() : tools::Pace::Perfect();
        run.seed = opts.seed;
        run.videos = opts.autoplayVideos;
        run.consent = opts.autoplayRefuseConsent ? tools::ServicesPlay::Consent::Refuse
                                                 : tools::ServicesPlay::Consent::Accept;
        run.frameLimit = opts.frames.value_or(run.frameLimit);
        const int result =
            finish(tools::AutoplayRun(engine, *platform, run).Run(std::cout, std::cerr));
        if (recorder)
            recorder->Finish();
        return result;
    }
    engine::RunFrames(engine, *platform,
                      opts.frames.value_or(windowed ? -1 : kDefaultHeadlessFrames));
    const int result = finish(0);
    if (recorder)
        recorder->Finish();
    return result;
}

// The program's version, then the fingerprint of the data assets it would play with: the
// first line stands even when no data can be found.
int PrintVersion(const app::Options& opts) {
    std::cout << "joyride " << JOYRIDE_VERSION << std::endl;
    const std::string dir = opts.contentDir.empty() ? content::DefaultDataDir() : opts.contentDir;
    std::cout << "data " << content::DataVersion(dir) << " (" << dir << ")\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options opts;
    try {
        opts = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::UsageError& e) {
        std::cerr << "joyride: " << engine::ShortText(e.what(), 400) << "\n";
        return 2;
    }
    if (opts.help) {
        std::cout << app::UsageText();
        return 0;
    }
    try {
        if (opts.version)
            return PrintVersion(opts);
        return Run(opts);
    } catch (const game::DataError& e) {
        std::cerr << "joyride: " << engine::ShortText(e.what(), 400) << "\n";
        return 2;
    } catch (const app::UsageError& e) {
        std::cerr << "joyride: " << engine::ShortText(e.what(), 400) << "\n";
        return 2;
    } catch (const engine::ReplayError& e) {
        std::cerr << "joyride: " << engine::ShortText(e.what(), 400) << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "joyride: " << engine::ShortText(e.what(), 400) << "\n";
        return 1;
    }
}
