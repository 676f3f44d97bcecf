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

// The mission being played and what the player did in it so far.
struct AutoplayRun::Mission {
    float start = 0;
    long long frames = 0;
    bool homeTapped = false;
    bool homePressed = false;  // on the home's start button after a win
    // Set when a tap made the game load its scene again (the home start after a win, the
    // retry after a loss): the mission is over once that load has replaced this manager.
    std::optional<engine::Handle<game::GameManager>> reloadFrom;
    bool skipped = false;
    float resultAt = -1;
    // The briefcase's video is tapped once; -1 until then, then the break count before it.
    int briefcaseBreaks = -1;
    Pause briefcaseWait;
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

    // A run that lands in the garage home starts from its button; the first run's start
    // screen closes by itself.
    if (!seen.selected && gm && !m.homeTapped)
        m.homeTapped = TapStep(player.finger(), HomeStart(*gm));

    if (seen.selected && !m.skipped && m.resultAt < 0) {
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
            m.skipped = true;
            m.resultAt = engine_.time.time();
        }
    }
    if (seen.won && m.resultAt < 0) {
        m.resultAt = engine_.time.time();
        out << "mission " << index << ": car=" << seen.car
            << " breakIn=" << BreakInName(seen.mission.breakInStep)
            << " lid=" << LidName(seen.mission.openLidStep)
            << " ignition=" << IgnitionName(seen.mission.IgnitionStep)
            << " result=" << (*seen.won ? "won" : "lost")
            << " time=" << Seconds(m.resultAt - m.start)
            << " left=" << Margin(seen.alarmLeft, seen.alarm) << Hints(player) << "\n";
        if (*seen.won == (index == options_.loseMission))
            unexpected_.push_back(index);
        if (*seen.won) {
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
    const bool settled =
        m.resultAt >= 0 && (m.skipped || engine_.time.time() - m.resultAt >= kReloadWait);
    if (seen.won && *seen.won) {
        // The getaway and the reward screens end on the garage home, whose start button
        // reloads the game scene for the next mission; the last mission stops there.
        engine::Button* homeStart = gm ? HomeStart(*gm) : nullptr;
        const game::ExtraCashView* briefcase = homeStart ? nullptr : ExtraCashOffer(engine_);
        if (m.reloadFrom) {
            // Waiting for the load the tap asked for.
        } else if (briefcase && m.briefcaseWait.Running(player.finger())) {
            // The tap's video is on its way.
        } else if (briefcase && options_.videos && m.briefcaseBreaks < 0) {
            // A completed day offers a briefcase for a video: taken once.
            const int before = BreaksShown(engine_);
            if (TapStep(player.finger(), briefcase->extraCashBtn.get())) {
                m.briefcaseBreaks = before;
                m.briefcaseWait.Start(HomeOffersPlay::kSettleTime);
            }
        } else if (briefcase) {
            // Without videos (or with none ready) the briefcase is left.
            TapStep(player.finger(), briefcase->loseItBtn.get());
        } else if (options_.videos && gm && !m.homePressed &&
                   (homeStart || offers_->MenuShown(*gm)) && offers_->Step(player.finger(), *gm)) {
            // The home's crew and garage offers come before the next mission.
        } else if (m.homePressed) {
            player.finger().Release();
            m.reloadFrom = engine::Handle<game::GameManager>(gm);
        } else if (const std::optional<engine::Vector2> point =
                       homeStart && !player.finger().down() ? player.finger().TapPointOf(*homeStart)
                                                            : std::nullopt) {
            if (index == options_.missions)
                return EndMission(out, err);
            player.finger().Press(*point);
            m.homePressed = true;
        }
    } else if (settled && seen.won && index < options_.missions && !m.reloadFrom) {
        // A loss is retried from the game-over screen, which reloads the game scene; the
        // last mission's loss is left on the screen.
        if (TapStep(player.finger(), gm ? GameOverRetry(*gm) : nullptr))
            m.reloadFrom = engine::Handle<game::GameManager>(gm);
    } else if (settled && !m.reloadFrom) {
        return EndMission(out, err);
    }
    if (m.reloadFrom && !m.reloadFrom->get())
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
