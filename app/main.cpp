#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/FilePrefs.h"
#include "game/flow/DataError.h"

namespace {

constexpr long long kDefaultHeadlessFrames = 600;

int Run(const app::Options& opts) {
    const std::string dataDir = opts.dataDir.empty() ? app::DefaultDataDir() : opts.dataDir;

    engine::Engine::Options engineOptions;
    engineOptions.seed = opts.seed;
    engineOptions.consoleLog = true;
    engine::Engine engine(std::move(engineOptions));
    engine.log.SetVerbose(opts.verbose);

    // Content first: a broken asset must stop the run before the saved game is opened.
    content::GameContent data;
    content::Install(engine, data,
                     opts.contentDir.empty() ? content::DefaultDataDir() : opts.contentDir);
    engine.SetPrefs(std::make_unique<engine::FilePrefs>(dataDir, engine.log));

    if (!opts.headless) {
        std::cout << "No window backend yet: running headless.\n";
    }
    engine::HeadlessPlatform platform(opts.fixedDt);
    engine.scenes.LoadSceneImmediate(content::kStartupScene);
    engine::RunFrames(engine, platform, opts.frames.value_or(kDefaultHeadlessFrames));
    engine.prefs().Save();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options opts;
    try {
        opts = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::UsageError& e) {
        std::cerr << "joyride: " << e.what() << "\n";
        return 2;
    }
    if (opts.help) {
        std::cout << app::UsageText();
        return 0;
    }
    try {
        return Run(opts);
    } catch (const game::DataError& e) {
        std::cerr << "joyride: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "joyride: " << e.what() << "\n";
        return 1;
    }
}
