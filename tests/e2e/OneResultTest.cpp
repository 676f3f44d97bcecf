#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/RecordingAnalytics.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/FrameSystem.h"
#include "game/core/GameEvents.h"
#include "game/core/MessageBroker.h"
#include "game/core/PrefKeys.h"
#include "game/flow/GameManager.h"
#include "game/heist/Car.h"
#include "game/hotwire/HotwireController.h"
#include "game/meta/MissionBriefController.h"
#include "game/services/SDKInitializer.h"
#include "tools/autoplay/Autoplayer.h"

// A mission has one result. Each row plays a mission with the autoplay player and sets the
// alarm so that it reaches zero just before, in or after the frame in which a completion that
// was already under way lands (a box's success sequence, the engine button of the ring hack, a
// slim jim pulling the lock, a lid being levered off, the cables joining, ...). Landing up to
// and in the alarm's frame counts (the time-out is taken last in its frame); landing after it
// changes nothing: one GameOver, and the prefs and analytics of that one result.

namespace {

using game::BreakInStepType;
using game::IgnitionStepType;
using game::OpenLidStepType;
using game::WheelFixStep;
using E = game::GameEvents;

constexpr float kDt = 1.0f / 60;

// What the completion of a row does when it counts.
enum class Lands { Wins, LidOff, BoxDone, WheelOff };

struct Row {
    const char* name;
    WheelFixStep wheel;
    BreakInStepType breakIn;
    OpenLidStepType lid;
    const char* box;
    IgnitionStepType ignition;
    const char* car;  // null: the first mission's own
    Lands lands;
};

// Watches every bus of the run, gives the cars all the time in the world and, when asked,
// restarts the countdown at a frame with `ticks` seconds left so that it runs out on cue.
class Watch final : public engine::FrameSystem {
public:
    Watch(engine::Engine& engine, testutil::RecordingAnalytics& analytics)
        : engine_(engine), analytics_(analytics) {
        engine_.AddSystem(*this);
    }
    ~Watch() override {
        subscriptions_.clear();
        engine_.RemoveSystem(*this);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    long long restartAt = -1;
    int ticks = 1;

    std::vector<bool> results;
    long long countdownStart = -1;  // the first arrival at the car
    long long landed = -1;          // the completion the row is about
    long long zero = -1;            // the alarm reached zero
    Lands lands = Lands::Wins;

    void AfterUpdate() override {
        const long long frame = Frame();
        if (auto* front = game::SDKInitializer::Instance(); front && !analyticsSet_) {
            front->SetAnalyticsService(&analytics_);
            analyticsSet_ = true;
        }
        Listen();
        game::GameManager* gm = engine_.scenes.FindObjectOfType<game::GameManager>();
        game::Car* car = gm ? gm->targetCar.get() : nullptr;
        if (!car)
            return;
        if (car != timedCar_) {
            timedCar_ = car;
            car->alarmTime = 100000;
        }
        if (frame == restartAt) {
            game::HotwireController& hw = *gm->hotWireController;
            ASSERT_TRUE(hw.timerRoutine.IsRunning()) << "restart before the countdown began";
            hw.StopCoroutine(hw.timerRoutine);
            car->alarmTime = static_cast<float>(ticks);
            hw.timerRoutine = hw.StartCoroutine(hw.StartCountdown(), "Test.Countdown");
        }
        if (zero < 0 && car->alarmTime <= 0)
            zero = frame;
    }

private:
    long long Frame() const { return static_cast<long long>(engine_.time.frameCount()); }
    void Listen() {
        if (!E::IsInitialized() || (!subscriptions_.empty() && subscriptions_.front().Connected()))
            return;
        subscriptions_.clear();
        subscriptions_.push_back(E::Receive<E::GameOver>()->Subscribe([this](const E::GameOver& m) {
            results.push_back(m.win);
            if (m.win && lands == Lands::Wins)
                Landed();
        }));
        auto at = [this](Lands kind) {
            return [this, kind] {
                if (lands == kind)
                    Landed();
            };
        };
        subscriptions_.push_back(E::Receive<E::LidRemoved>()->Subscribe(at(Lands::LidOff)));
        subscriptions_.push_back(E::Receive<E::BoxPhaseFinished>()->Subscribe(at(Lands::BoxDone)));
        subscriptions_.push_back(E::Receive<E::WheelFixed>()->Subscribe(at(Lands::WheelOff)));
        auto arrived = [this] {
            if (countdownStart < 0)
                countdownStart = Frame();
        };
        subscriptions_.push_back(E::Receive<E::ReachedWheel>()->Subscribe(arrived));
        subscriptions_.push_back(E::Receive<E::ReachedDoor>()->Subscribe(arrived));
    }
    void Landed() {
        if (landed < 0)
            landed = Frame();
    }

    engine::Engine& engine_;
    testutil::RecordingAnalytics& analytics_;
    bool analyticsSet_ = false;
    game::Car* timedCar_ = nullptr;
    std::vector<engine::Connection> subscriptions_;
};

// One play of a row's mission, from the start-up scene to a while after its result.
struct Attempt {
    engine::Engine engine{[] {
        engine::Engine::Options o;
        o.seed = 11;
        return o;
    }()};
    content::GameContent data;
    testutil::RecordingAnalytics analytics;
    std::optional<Watch> watch;

    bool losing = false;  // the player leaves the car alone: the alarm's own timing

    Attempt(const Row& row, long long restartAt, int ticks, bool waitOut = false)
        : losing(waitOut) {
        game::GameManager::showHome = true;
        game::MissionBriefController::showVIP = false;
        content::Install(engine, data, content::DefaultDataDir());
        engine.input.SetScreenSize(540, 960);
        game::LevelCars m = data.groupA.GetMission(0);
        m.wheelFixStep = row.wheel;
        m.breakInStep = row.breakIn;
        m.openLidStep = row.lid;
        m.IgnitionStep = row.ignition;
        m.puzzleBoxPrefab = engine.templates.Find(row.box);
        if (row.car)
            m.car1.car = m.car2.car = engine.templates.Find(row.car);
        data.groupA.carLevels = {m, m};
        data.groupB.carLevels = {m, m};
        watch.emplace(engine, analytics);
        watch->lands = row.lands;
        watch->restartAt = restartAt;
        watch->ticks = ticks;
    }
    ~Attempt() { E::Dispose(); }

    // Plays until a few seconds after the result, through the getaway to the level-complete
    // screen's last event on a win.
    void Play() {
        tools::Autoplayer player(engine);
        player.SetLosing(losing);
        engine.scenes.LoadSceneImmediate(content::kStartupScene);
        long long after = -1;
        for (int frame = 0; frame < 60 * 150; ++frame) {
            engine.Step(kDt);
            if (!watch->results.empty() && after < 0)
                after = frame;
            const bool won = !watch->results.empty() && watch->results.front();
            if (after >= 0 && frame - after > 60 * 4 &&
                (!won || analytics.Count("Level Complete") > 0 || frame - after > 60 * 60))
                break;
        }
    }
    int Pref(game::PrefKeys::IntKey key) { return game::ReadPref(engine.prefs(), key); }
};

class OneResult : public ::testing::TestWithParam<Row> {};

// The events of the mission as the analytics saw them, from "Level Started" on.
std::string MissionEvents(const testutil::RecordingAnalytics& analytics) {
    std::ostringstream out;
    bool started = false;
    for (const std::string& e : analytics.events) {
        started = started || e == "Level Started";
        if (started && (e.rfind("Level", 0) == 0 || e.rfind("Phase", 0) == 0))
            out << e << ", ";
    }
    return out.str();
}

TEST_P(OneResult, ACompletionUnderWayCountsUpToTheAlarmsFrameAndNotAfter) {
    const Row row = GetParam();
    long long landed = -1;
    long long countdownStart = -1;
    {
        Attempt probe(row, -1, 1);
        probe.Play();
        landed = probe.watch->landed;
        countdownStart = probe.watch->countdownStart;
        ASSERT_GT(landed, 0) << "the completion never landed with all the time in the world; "
                             << probe.watch->results.size() << " results, frame "
                             << probe.engine.time.frameCount() << ", "
                             << MissionEvents(probe.analytics);
        ASSERT_GT(countdownStart, 0);
    }

    // How many frames the completion lands after the alarm's zero.
    for (const int late : {-1, 0, 1, 20}) {
        SCOPED_TRACE("completion " + std::to_string(late) + " frames after the alarm's zero");
        const long long target = landed - late;
        // The countdown restarted at frame R ticks first at about R + 62, then every 61 frames:
        // give it as many seconds as it needs to start after the first arrival.
        int ticks = 1;
        while (target - 62 - 61 * (ticks - 1) <= countdownStart + 1)
            ++ticks;
        // Set on a run in which the player leaves the car alone: the countdown keeps the same
        // time there, and nothing can end the mission before it.
        long long restartAt = target - 62 - 61 * (ticks - 1);
        for (int attempt = 0; attempt < 3; ++attempt) {
            Attempt timing(row, restartAt, ticks, true);
            timing.Play();
            ASSERT_GT(timing.watch->zero, 0)
                << "the alarm did not run out after a restart at " << restartAt;
            if (timing.watch->zero == target)
                break;
            restartAt += target - timing.watch->zero;
        }
        std::optional<Attempt> run;
        run.emplace(row, restartAt, ticks);
        run->Play();
        if (late > 0) {
            ASSERT_EQ(run->watch->zero, target) << "the alarm did not run out on cue";
        }

        const bool counts = late <= 0;
        const bool win = counts && row.lands == Lands::Wins;
        EXPECT_EQ(run->watch->results, std::vector<bool>{win});
        EXPECT_EQ(run->watch->landed >= 0, counts) << "landed at " << run->watch->landed;
        EXPECT_EQ(run->Pref(game::PrefKeys::LevelsComplete), win ? 1 : 0);
        EXPECT_EQ(run->Pref(game::PrefKeys::CurrentLvl), win ? 1 : 0);
        EXPECT_EQ(run->Pref(game::PrefKeys::CompletedPips), win ? 1 : 0);
        const game::Car* car =
            run->engine.scenes.FindObjectOfType<game::Car>();  // the mission's, or the getaway's
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(game::ReadPref(run->engine.prefs(),
                                 game::PrefKeys::CarColorUnlocked(car->carDetails.CarInfoName,
                                                                  car->colorToUnlock)),
                  win ? 1 : 0);

        const std::string events = MissionEvents(run->analytics);
        EXPECT_EQ(run->analytics.Count("Level Started"), 1) << events;
        EXPECT_EQ(run->analytics.Count("Level Failed"), win ? 0 : 1) << events;
        EXPECT_EQ(run->analytics.Count("Level Complete"), win ? 1 : 0) << events;
        const std::string last = win ? "Level Complete, " : "Level Failed, ";
        ASSERT_GE(events.size(), last.size()) << events;
        EXPECT_EQ(events.substr(events.size() - last.size()), last) << events;
    }
}

INSTANTIATE_TEST_SUITE_P(
    InFlight, OneResult,
    ::testing::Values(
        Row{"BoxSuccessSequence", WheelFixStep::None, BreakInStepType::None,
            OpenLidStepType::WedgeOpen, "SeatBoxTrio", IgnitionStepType::None, nullptr,
            Lands::Wins},
        Row{"BoxSuccessLeadsToTheIgnition", WheelFixStep::None, BreakInStepType::None,
            OpenLidStepType::WedgeOpen, "SeatBoxTrio", IgnitionStepType::ScrewdriverKey, nullptr,
            Lands::BoxDone},
        Row{"RingHackEngineButton", WheelFixStep::None, BreakInStepType::None,
            OpenLidStepType::None, "SeatBoxEmpty", IgnitionStepType::CircleHack, nullptr,
            Lands::Wins},
        Row{"SlimJimPull", WheelFixStep::None, BreakInStepType::SlimJim, OpenLidStepType::None,
            "SeatBoxEmpty", IgnitionStepType::None, nullptr, Lands::Wins},
        Row{"WedgedScrewdriverLever", WheelFixStep::None, BreakInStepType::None,
            OpenLidStepType::WedgeOpen, "SeatBoxTrio", IgnitionStepType::None, nullptr,
            Lands::LidOff},
        Row{"LastScrewOut", WheelFixStep::None, BreakInStepType::None, OpenLidStepType::Screws,
            "SeatBoxTrio", IgnitionStepType::None, nullptr, Lands::LidOff},
        Row{"CablesJoined", WheelFixStep::None, BreakInStepType::None, OpenLidStepType::None,
            "SeatBoxEmpty", IgnitionStepType::Wires, "MuscleCar", Lands::Wins},
        Row{"ScrewdriverKeyTurned", WheelFixStep::None, BreakInStepType::None,
            OpenLidStepType::None, "SeatBoxEmpty", IgnitionStepType::ScrewdriverKey, nullptr,
            Lands::Wins},
        Row{"HammerThroughTheWindow", WheelFixStep::None, BreakInStepType::breakWindow,
            OpenLidStepType::None, "SeatBoxEmpty", IgnitionStepType::None, nullptr, Lands::Wins},
        Row{"SliderHackDoor", WheelFixStep::None, BreakInStepType::SliderHack,
            OpenLidStepType::None, "SeatBoxEmpty", IgnitionStepType::None, nullptr, Lands::Wins},
        Row{"BlowtorchOnTheClamp", WheelFixStep::WheelBoot, BreakInStepType::None,
            OpenLidStepType::None, "SeatBoxEmpty", IgnitionStepType::None, nullptr,
            Lands::WheelOff}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
