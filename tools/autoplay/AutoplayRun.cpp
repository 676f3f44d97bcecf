#include "tools/autoplay/AutoplayRun.h"

#include <cstdio>
#include <ostream>

#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelGroupConfig.h"
#include "game/flow/LevelReferences.h"
#include "game/hotwire/PuzzleBox.h"
#include "tools/autoplay/Autoplayer.h"

namespace tools {

namespace {

// Seconds the game scene is left to its entry before the missing start and home screens are
// stood in for.
constexpr float kEntryWait = 1.0f;
// Seconds after a result before the game scene is loaded again, as the game's own reload waits.
constexpr float kReloadWait = 1.0f;

const char* BreakInName(game::BreakInStepType t) {
    switch (t) {
        case game::BreakInStepType::breakWindow:
            return "breakWindow";
        case game::BreakInStepType::SlimJim:
            return "SlimJim";
        case game::BreakInStepType::None:
            return "None";
        case game::BreakInStepType::SliderHack:
            return "SliderHack";
    }
    return "?";
}

const char* LidName(game::OpenLidStepType t) {
    switch (t) {
        case game::OpenLidStepType::Screws:
            return "Screws";
        case game::OpenLidStepType::WedgeOpen:
            return "WedgeOpen";
        case game::OpenLidStepType::None:
            return "None";
    }
    return "?";
}

const char* IgnitionName(game::IgnitionStepType t) {
    switch (t) {
        case game::IgnitionStepType::Wires:
            return "Wires";
        case game::IgnitionStepType::ScrewdriverKey:
            return "ScrewdriverKey";
        case game::IgnitionStepType::None:
            return "None";
        case game::IgnitionStepType::CircleHack:
            return "CircleHack";
    }
    return "?";
}

std::string Seconds(float s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1fs", static_cast<double>(s));
    return buffer;
}

}  // namespace

AutoplayRun::AutoplayRun(engine::Engine& engine, engine::Platform& platform, Options options)
    : engine_(engine), platform_(platform), options_(options) {}

std::string AutoplayRun::UnplayablePuzzle(const game::LevelCars& mission) {
    if (mission.wheelFixStep != game::WheelFixStep::None)
        return "wheel boot";
    if (mission.breakInStep == game::BreakInStepType::SliderHack)
        return "slider hack";
    if (mission.IgnitionStep == game::IgnitionStepType::CircleHack)
        return "ring hack";
    return {};
}

int AutoplayRun::Run(std::ostream& out, std::ostream& err) {
    Autoplayer player(engine_);
    player.SetMistakes(options_.mistakes);
    for (int index = 1; index <= options_.missions; ++index) {
        player.Forget();
        player.SetLosing(index == options_.loseMission);
        const float start = engine_.time.time();
        long long frames = 0;
        bool entryStoodIn = false;
        bool skipped = false;
        float resultAt = -1;
        while (true) {
            if (!platform_.PumpEvents(engine_)) {
                err << "joyride: autoplay: the window was closed during mission " << index << "\n";
                return 1;
            }
            engine_.Step(platform_.FrameDelta());
            platform_.Present(engine_);
            ++frames;
            const Autoplayer::Seen& seen = player.seen();
            game::GameManager* gm = engine_.scenes.FindObjectOfType<game::GameManager>();

            // The start screen and the garage home are not built yet: once the street is in,
            // do what their buttons would, and close them.
            if (!seen.selected && !entryStoodIn && gm && gm->lvlRefs &&
                engine_.time.time() - start >= kEntryWait) {
                entryStoodIn = true;
                game::GameEvents::Publish(game::GameEvents::StartScreenClosed{});
            }

            if (seen.selected && !skipped && resultAt < 0) {
                std::string why = UnplayablePuzzle(seen.mission);
                if (!why.empty()) {
                    out << "mission " << index << ": car=" << seen.car
                        << " breakIn=" << BreakInName(seen.mission.breakInStep)
                        << " lid=" << LidName(seen.mission.openLidStep)
                        << " ignition=" << IgnitionName(seen.mission.IgnitionStep) << " skipped ("
                        << why << " not played by autoplay yet)\n";
                    if (gm && gm->cars && gm->cars->Count() > 0) {
                        game::WritePref(engine_.prefs(), game::PrefKeys::CurrentLvl,
                                        (gm->currentLvl + 1) % gm->cars->Count());
                    }
                    skipped = true;
                    resultAt = engine_.time.time();
                }
            }
            if (seen.won && resultAt < 0) {
                resultAt = engine_.time.time();
                out << "mission " << index << ": car=" << seen.car
                    << " breakIn=" << BreakInName(seen.mission.breakInStep)
                    << " lid=" << LidName(seen.mission.openLidStep)
                    << " ignition=" << IgnitionName(seen.mission.IgnitionStep)
                    << " result=" << (*seen.won ? "won" : "lost")
                    << " time=" << Seconds(resultAt - start) << "\n";
            }
            if (resultAt >= 0 && (skipped || engine_.time.time() - resultAt >= kReloadWait))
                break;
            if (frames >= options_.frameLimit) {
                err << "joyride: autoplay: mission " << index << " stalled in phase \""
                    << player.phaseName() << "\" after " << frames << " frames ("
                    << Seconds(engine_.time.time() - start) << " of game time)";
                if (seen.selected) {
                    err << ": car=" << seen.car
                        << " breakIn=" << BreakInName(seen.mission.breakInStep)
                        << " lid=" << LidName(seen.mission.openLidStep)
                        << " ignition=" << IgnitionName(seen.mission.IgnitionStep);
                }
                err << "\n";
                return 1;
            }
        }
        out.flush();
        if (index < options_.missions)
            engine_.scenes.LoadScene(content::kGameScene);
    }
    return 0;
}

}  // namespace tools
