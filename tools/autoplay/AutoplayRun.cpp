#include "tools/autoplay/AutoplayRun.h"

#include <cstdio>
#include <optional>
#include <ostream>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameEvents.h"
#include "game/core/LevelGroupConfig.h"
#include "game/core/PrefKeys.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelReferences.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/meta/ExtraCashController.h"
#include "game/meta/ExtraCashView.h"
#include "game/meta/GameOverController.h"
#include "game/meta/GameOverView.h"
#include "game/meta/HomeView.h"
#include "game/meta/HomeViewController.h"
#include "tools/autoplay/Autoplayer.h"
#include "tools/autoplay/HomeOffersPlay.h"
#include "tools/autoplay/PhaseKit.h"
#include "tools/autoplay/ServicesPlay.h"

namespace tools {

namespace {

// Seconds after a loss before the game-over screen's retry is tapped, and after a skip before
// the game scene is loaded again.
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

// The garage home's start button while the home is up.
engine::Button* HomeStart(const game::GameManager& gm) {
    const game::HomeViewController* home = gm.homeViewController.get();
    if (!home || !home->view || !home->view->bg || !home->view->bg->activeInHierarchy())
        return nullptr;
    return home->view->startBtn.get();
}

// The game-over screen's retry button while the screen is up.
engine::Button* GameOverRetry(const game::GameManager& gm) {
    const game::GameOverController* over = gm.gameOverController.get();
    if (!over || !over->view || !over->view->bg || !over->view->bg->activeInHierarchy())
        return nullptr;
    return over->view->replayBtn.get();
}

// The briefcase offer's view while the offer is up.
const game::ExtraCashView* ExtraCashOffer(engine::Engine& engine) {
    const auto* offer = engine.scenes.FindObjectOfType<game::ExtraCashController>();
    if (!offer || !offer->view || !offer->view->bg || !offer->view->bg->activeInHierarchy())
        return nullptr;
    return offer->view.get();
}

// One tap over two frames: pressed on `button` when a tap would reach it, released the frame
// after. True on the frame of the release.
bool TapStep(Finger& finger, engine::Button* button) {
    if (finger.down()) {
        finger.Release();
        return true;
    }
    if (!button)
        return false;
    if (const std::optional<engine::Vector2> point = finger.TapPointOf(*button))
        finger.Press(*point);
    return false;
}

std::string Seconds(float s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1fs", static_cast<double>(s));
    return buffer;
}

// What the countdown held of the whole alarm, as "12s/45s".
std::string Margin(float left, float alarm) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.0fs/%.0fs", static_cast<double>(left),
                  static_cast<double>(alarm));
    return buffer;
}

// The hints the mission showed, as " hints=StartMission,SlimJimDoor"; nothing when none.
std::string Hints(const Autoplayer& player) {
    std::string text;
    for (const std::string& name : player.hintsShown())
        text += (text.empty() ? " hints=" : ",") + name;
    return text;
}

}  // namespace

// The mission being played: where it stands and what the player did in it so far.
struct AutoplayRun::Mission {
    enum class Stage {
        Starting,     // before the pick: a run on the garage home taps its start (once)
        Playing,      // picked: the player plays until the result
        Getaway,      // won: the getaway, the reward screens and the home's offers
        HomePressed,  // the home's start is down; its release loads the next mission
        Lost,         // lost: after a wait the game-over screen's retry
        Skipped,      // not playable yet: the next mission is loaded
        Reloading,    // a tap made the game load its scene again
    };
    Stage stage = Stage::Starting;
    float start = 0;
    long long frames = 0;
    bool homeTapped = false;  // Starting: the tap on the home's start is done
    // Reloading: the manager the load replaces; the mission is over once it is gone.
    std::optional<engine::Handle<game::GameManager>> reloadFrom;
    float resultAt = -1;
    // Getaway: the briefcase's video is tapped once.
    bool briefcaseTapped = false;
    Pause briefcaseWait;

    bool decided() const { return stage != Stage::Starting && stage != Stage::Playing; }
};

AutoplayRun::AutoplayRun(engine::Engine& engine, engine::Platform& platform, Options options)
    : engine_(engine),
      platform_(platform),
      options_(options),
      player_(std::make_unique<Autoplayer>(engine)),
      services_(std::make_unique<ServicesPlay>(engine, options_.consent)),
      offers_(std::make_unique<HomeOffersPlay>(engine)),
      mission_(std::make_unique<Mission>()) {
    player_->SetPace(options_.pace, options_.seed);
    player_->SetMistakes(options_.mistakes);
    player_->SetVideos(options_.videos);
    player_->SetPaused([services = services_.get()] { return services->Busy(); });
    player_->SetHintLinger(options_.hintLinger);
    BeginMission();
}

AutoplayRun::~AutoplayRun() = default;

void AutoplayRun::BeginMission() {
    player_->Forget();
    player_->SetLosing(index_ == options_.loseMission);
    *mission_ = Mission{};
    offers_->Reset();
    mission_->start = engine_.time.time();
}

std::string AutoplayRun::UnplayablePuzzle(const game::LevelCars& /*mission*/) {
    // Every puzzle the missions can ask for has its phase now.
    return {};
}

int AutoplayRun::Run(std::ostream& out, std::ostream& err) {
    while (index_ <= options_.missions) {
        if (!platform_.PumpEvents(engine_)) {
            err << "joyride: autoplay: the window was closed during mission " << index_ << "\n";
            return 1;
        }
        engine_.Step(platform_.FrameDelta());
        if (options_.drawEveryFrame)
            platform_.Present(engine_);
        const Status status = AfterFrame(out, err);
        if (status != Status::Playing)
            return status == Status::Finished ? 0 : 1;
    }
    return 0;
}

AutoplayRun::Status AutoplayRun::AfterFrame(std::ostream& out, std::ostream& err) {
    if (index_ > options_.missions)
        return Status::Finished;
    Autoplayer& player = *player_;
    if (options_.afterFrame)
        options_.afterFrame(player);
    Mission& m = *mission_;
    const int index = index_;
    ++m.frames;
    // A consent, rating or break on screen is answered first; the rest waits.
    if (m.frames < options_.frameLimit && services_->Step(player.finger()))
        return Status::Playing;
    const Autoplayer::Seen& seen = player.seen();
    game::GameManager* gm = engine_.scenes.FindObjectOfType<game::GameManager>();
    using Stage = Mission::Stage;

    // A run that lands in the garage home starts from its button; the first run's start
    // screen closes by itself.
    if (m.stage == Stage::Starting) {
        if (seen.selected)
            m.stage = Stage::Playing;
        else if (gm && !m.homeTapped)
            m.homeTapped = TapStep(player.finger(), HomeStart(*gm));
    }
    if (m.stage == Stage::Playing) {
        std::string why = UnplayablePuzzle(seen.mission);
        if (!why.empty()) {
            out << "mission " << index << ": car=" << seen.car
                << " breakIn=" << BreakInName(seen.mission.breakInStep)
                << " lid=" << LidName(seen.mission.openLidStep)
                << " ignition=" << IgnitionName(seen.mission.IgnitionStep) << " skipped (" << why
                << " not played by autoplay yet)\n";
            if (gm && gm->cars && gm->cars->Count() > 0) {
                game::WritePref(engine_.prefs(), game::PrefKeys::CurrentLvl,
                                (gm->currentLvl + 1) % gm->cars->Count());
            }
            m.stage = Stage::Skipped;
            m.resultAt = engine_.time.time();
        }
    }
    if (!m.decided() && seen.won) {
        RecordResult(out, *seen.won);
        m.stage = *seen.won ? Stage::Getaway : Stage::Lost;
    }

    switch (m.stage) {
        case Stage::Starting:
        case Stage::Playing:
        case Stage::Reloading:
            break;
        case Stage::Getaway:
        case Stage::HomePressed:
            if (StepGetaway(gm))
                return EndMission(out, err);
            break;
        case Stage::Lost:
            if (engine_.time.time() - m.resultAt < kReloadWait)
                break;
            if (index < options_.missions) {
                // A loss is retried from the game-over screen, which reloads the game scene;
                // the last mission's loss is left on the screen.
                if (TapStep(player.finger(), gm ? GameOverRetry(*gm) : nullptr))
                    Reload(gm);
                break;
            }
            return EndMission(out, err);
        case Stage::Skipped:
            return EndMission(out, err);
    }
    if (m.stage == Stage::Reloading && !m.reloadFrom->get())
        return EndMission(out, err);
    if (m.frames >= options_.frameLimit) {
        err << "joyride: autoplay: mission " << index << " stalled in phase \""
            << player.phaseName() << "\" after " << m.frames << " frames ("
            << Seconds(engine_.time.time() - m.start) << " of game time)";
        if (seen.selected) {
            err << ": car=" << seen.car << " breakIn=" << BreakInName(seen.mission.breakInStep)
                << " lid=" << LidName(seen.mission.openLidStep)
                << " ignition=" << IgnitionName(seen.mission.IgnitionStep);
        }
        err << "\n";
        index_ = options_.missions + 1;
        return Status::Failed;
    }
    return Status::Playing;
}

void AutoplayRun::RecordResult(std::ostream& out, bool won) {
    Mission& m = *mission_;
    const Autoplayer::Seen& seen = player_->seen();
    const int index = index_;
    m.resultAt = engine_.time.time();
    out << "mission " << index << ": car=" << seen.car
        << " breakIn=" << BreakInName(seen.mission.breakInStep)
        << " lid=" << LidName(seen.mission.openLidStep)
        << " ignition=" << IgnitionName(seen.mission.IgnitionStep)
        << " result=" << (won ? "won" : "lost") << " time=" << Seconds(m.resultAt - m.start)
        << " left=" << Margin(seen.alarmLeft, seen.alarm) << Hints(*player_) << "\n";
    if (won == (index == options_.loseMission))
        unexpected_.push_back(index);
    if (won) {
        ++won_;
        // Compared as shares: left / alarm < closestLeft / closestAlarm.
        if (closest_ == 0 || seen.alarmLeft * closestAlarm_ < closestLeft_ * seen.alarm) {
            closest_ = index;
            closestLeft_ = seen.alarmLeft;
            closestAlarm_ = seen.alarm;
        }
    } else {
        ++lost_;
    }
}

void AutoplayRun::Reload(game::GameManager* gm) {
    mission_->stage = Mission::Stage::Reloading;
    mission_->reloadFrom = engine::Handle<game::GameManager>(gm);
}

// The getaway and the reward screens end on the garage home, whose start button reloads the
// game scene for the next mission; the last mission stops there. True when the run is over.
bool AutoplayRun::StepGetaway(game::GameManager* gm) {
    Mission& m = *mission_;
    Finger& finger = player_->finger();
    const bool pressed = m.stage == Mission::Stage::HomePressed;
    engine::Button* homeStart = gm ? HomeStart(*gm) : nullptr;
    const game::ExtraCashView* briefcase = homeStart ? nullptr : ExtraCashOffer(engine_);
    if (briefcase && m.briefcaseWait.Running(finger)) {
        // The tap's video is on its way.
    } else if (briefcase && options_.videos && !m.briefcaseTapped) {
        // A completed day offers a briefcase for a video: taken once.
        if (TapStep(finger, briefcase->extraCashBtn.get())) {
            m.briefcaseTapped = true;
            m.briefcaseWait.Start(HomeOffersPlay::kSettleTime);
        }
    } else if (briefcase) {
        // Without videos (or with none ready) the briefcase is left.
        TapStep(finger, briefcase->loseItBtn.get());
    } else if (options_.videos && gm && !pressed && (homeStart || offers_->MenuShown(*gm)) &&
               offers_->Step(finger, *gm)) {
        // The home's crew and garage offers come before the next mission.
    } else if (pressed) {
        finger.Release();
        Reload(gm);
    } else if (const std::optional<engine::Vector2> point =
                   homeStart && !finger.down() ? finger.TapPointOf(*homeStart) : std::nullopt) {
        if (index_ == options_.missions)
            return true;
        finger.Press(*point);
        m.stage = Mission::Stage::HomePressed;
    }
    return false;
}

AutoplayRun::Status AutoplayRun::EndMission(std::ostream& out, std::ostream& err) {
    out.flush();
    // A skipped mission moves on by loading the scene itself.
    if (index_ < options_.missions && !mission_->reloadFrom)
        engine_.scenes.LoadScene(content::kGameScene);
    if (++index_ <= options_.missions) {
        BeginMission();
        return Status::Playing;
    }
    out << "missions: " << won_ << " won, " << lost_ << " lost";
    if (closest_ > 0) {
        const double share = closestAlarm_ > 0 ? 100.0 * closestLeft_ / closestAlarm_ : 0;
        char percent[16];
        std::snprintf(percent, sizeof percent, "%.0f%%", share);
        out << ", smallest margin " << Margin(closestLeft_, closestAlarm_) << " (" << percent
            << ") in mission " << closest_;
    }
    out << "\n";
    out.flush();
    if (unexpected_.empty())
        return Status::Finished;
    err << "joyride: autoplay: not the result asked for in mission";
    if (unexpected_.size() > 1)
        err << "s";
    for (std::size_t i = 0; i < unexpected_.size(); ++i)
        err << (i == 0 ? " " : ", ") << unexpected_[i];
    err << "\n";
    return Status::Failed;
}

}  // namespace tools
