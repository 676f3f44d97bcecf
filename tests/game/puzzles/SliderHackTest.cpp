/*
 * Plays the slider puzzle with scripted taps on a hand-stepped engine and checks, by frame number,
 * how the handle sweeps, which taps count, what a miss costs and what the third hit sets off.
 * SliderRig builds the screen, starts the puzzle and notes the frame of each penalty and door
 * message. Frames have a fixed length, so two rigs with the same one-entry table run alike: some
 * tests record the handle in an untouched rig, pick a frame with FirstFrame and tap at it in a
 * second rig. The event bus is shared, so one rig must be gone before the next is built.
 */
#include "game/puzzles/SliderHackController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/OneScene.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/haptics/HapticKind.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/GameEvents.h"
#include "game/core/PenaltyType.h"
#include "game/puzzles/SliderHackView.h"

using E = game::GameEvents;
using game::SliderHackController;
using game::SliderHackRoundInfo;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The tests choose when to tap, not where: a hit depends on the handle's position, so one point
// serves for every tap.
constexpr engine::Vector2 kAnywhere{300, 500};

// A slider screen of plain controls with one-round tables, a scripted finger and the bus's
// door and penalty messages counted by frame.
struct SliderRig {
    engine::Engine engine{engine::Engine::Options{}};
    engine::ScriptedTouches touches;
    engine::Scene* scene = nullptr;
    SliderHackController* hack = nullptr;
    game::SliderHackView* view = nullptr;
    engine::Slider* bar = nullptr;
    engine::Image* zone = nullptr;
    game::SliderHackMinigameConfig config;
    std::vector<std::int64_t> penalties;
    std::vector<std::int64_t> hacked;

    explicit SliderRig(std::vector<SliderHackRoundInfo> rounds) {
        E::Init();
        // Init below asks for Easy, but all three tables get the same rounds. The move has to stay
        // last, since it empties the parameter the two copies read.
        config.easy = rounds;
        config.medium = rounds;
        config.hard = std::move(rounds);
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");
        engine.SetScript(&touches);

        engine::GameObject& canvas = scene->CreateGameObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& owner = Ui(canvas, "SliderHack");
        hack = &owner.AddComponent<SliderHackController>();
        hack->config = &config;
        engine::GameObject& screen = Ui(owner, "Screen");
        view = &screen.AddComponent<game::SliderHackView>();
        hack->view = view;
        view->normalBackground = &Ui(screen, "Normal").AddComponent<engine::Image>();
        engine::GameObject& success = Ui(screen, "Success");
        view->successBackground = &success.AddComponent<engine::Image>();
        // Hidden from the start, so a test that finds it active knows the puzzle switched it on.
        success.SetActive(false);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& pip = Ui(screen, "Pip");
            view->progressPoints.push_back(&pip.AddComponent<engine::Image>());
            // The mark that shows a won round. It must stay the pip's first child, because the
            // tests reach it through children().front().
            Ui(pip, "Won").SetActive(false);
        }
        engine::GameObject& barObject = Ui(screen, "Bar");
        bar = &barObject.AddComponent<engine::Slider>();
        // The handle's value should come from the puzzle alone, not from a finger that happens to
        // touch the bar.
        bar->draggable = false;
        view->timingBar = bar;
        engine::GameObject& zoneObject = Ui(barObject, "Zone");
        zone = &zoneObject.AddComponent<engine::Image>();
        view->winZone = zone;
        auto padlock = std::make_shared<engine::AnimatorController>("Padlock");
        padlock->AddTrigger("Unlocked");
        // Loops so that the lock rests in this state for as long as the trigger has not been set.
        padlock->AddState({.name = "Locked", .length = 1, .loop = true});
        padlock->AddState({.name = "Open", .length = 0.5f});
        padlock->AddTransition("Locked", "Open",
                               {.conditions = {engine::AnimatorCondition::Trigger("Unlocked")}});
        view->lockAnims = &Ui(screen, "Lock").AddComponent<engine::Animator>(padlock);
        // Init has to open the screen itself; the first test checks that it did.
        screen.SetActive(false);

        // Both handlers capture this and write into the rig's vectors, so they must not be called
        // once the rig is gone. The destructor disposes of the bus while those vectors still
        // exist, and copying is deleted because a copy would leave the handlers pointing at the
        // first rig.
        E::Receive<E::WrongAnswer>()
            ->Subscribe([this](const E::WrongAnswer& m) {
                EXPECT_EQ(m.penalty, game::PenaltyType::Medium);
                penalties.push_back(frame());
            })
            .Release();
        E::Receive<E::DoorHacked>()->Subscribe([this] { hacked.push_back(frame()); }).Release();
        // Every run starts from a frame that has a length.
        engine.Step(kFrame);
        // Runs after frame 1, so frame 1 is where the sweep and the warm-up are counted from.
        hack->Init(game::Difficulty::Easy);
    }
    ~SliderRig() { E::Dispose(); }
    SliderRig(const SliderRig&) = delete;
    SliderRig& operator=(const SliderRig&) = delete;

    engine::GameObject& Ui(engine::GameObject& parent, const char* name) {
        engine::GameObject& go = scene->CreateGameObject(name, &parent.transform());
        go.AddComponent<engine::RectTransform>();
        return go;
    }
    std::int64_t frame() const { return engine.time.frameCount(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(kFrame);
    }
    // Steps until frame `f` has run.
    void RunTo(std::int64_t f) {
        // Does nothing when frame f has already run, so targets must be given in rising order.
        while (frame() < f)
            engine.Step(kFrame);
    }
    // Takes an absolute frame number, the same count that frame() returns, so a frame found in one
    // rig can be used in another. The tap has to be scheduled before that frame runs.
    void TapAt(std::int64_t f) { touches.Tap(static_cast<int>(f), kAnywhere); }
    // Counts over the whole life of the rig, not since the last call. The cast is unchecked and
    // relies on the engine's default options giving it the recording backend.
    int Felt(engine::HapticKind kind) {
        int n = 0;
        for (const auto& e :
             static_cast<engine::RecordingHapticsBackend&>(engine.haptics.backend()).played())
            n += e.kind == kind ? 1 : 0;
        return n;
    }
    // The handle's position at the end of each frame from now to `last`, by frame number.
    std::vector<float> Record(std::int64_t last) {
        // Frames that ran before the recording keep -1, a value the handle cannot have. A test
        // such as x < 0.2 would accept it, so a search must start at a recorded frame.
        std::vector<float> values(static_cast<std::size_t>(last + 1), -1.0f);
        while (frame() < last) {
            engine.Step(kFrame);
            values[static_cast<std::size_t>(frame())] = bar->value();
        }
        return values;
    }
};

// The first frame at or after `from` whose handle value satisfies `pred`.
template <class P>
std::int64_t FirstFrame(const std::vector<float>& values, std::int64_t from, P pred) {
    for (auto f = static_cast<std::size_t>(from); f < values.size(); ++f) {
        if (pred(values[f]))
            return static_cast<std::int64_t>(f);
    }
    // The failure is not fatal: the caller goes on with `from`, which is a usable frame number,
    // and the test is reported as failed.
    ADD_FAILURE() << "no such frame";
    return from;
}

// Three seconds at 60 frames a second, 180 frames, during which taps are not counted.
constexpr int kWarmUpFrames = 3 * 60;

}  // namespace

TEST(SliderHackTest, TheHandleEasesFromEndToEndAndBackAndTheScreenShowsTheDrawnZone) {
    SliderRig rig({{1.0f, 0.3f, 0.7f}});
    EXPECT_TRUE(rig.view->gameObject().activeSelf());
    // The table has one entry, yet three rounds are played: the number of rounds does not follow
    // from the table's size.
    EXPECT_EQ(rig.hack->totalRounds, 3);
    const engine::RectTransform* zone = rig.zone->rectTransform();
    // The zone's ends are fractions of the bar, written as anchors. With both offsets at zero the
    // image covers exactly 30% to 70% of the bar at whatever width it has.
    EXPECT_FLOAT_EQ(zone->anchorMin.x, 0.3f);
    EXPECT_FLOAT_EQ(zone->anchorMax.x, 0.7f);
    EXPECT_FLOAT_EQ(zone->offsetMin().x, 0);
    EXPECT_FLOAT_EQ(zone->offsetMax().x, 0);

    const std::vector<float> v = rig.Record(rig.frame() + 130);
    const std::int64_t start = 1;
    // Eased: slow at the ends, fastest in the middle, and exactly at the ends on arrival.
    EXPECT_LT(v[start + 6] - v[start + 1], v[start + 33] - v[start + 28]);
    // A sweep takes 60 frames and the easing is the same at both ends, so the handle is half way
    // after about 30.
    EXPECT_NEAR(v[start + 29], 0.5f, 0.03f);
    const std::int64_t top = FirstFrame(v, start, [](float x) { return x == 1.0f; });
    EXPECT_NEAR(static_cast<double>(top - start), 60, 2);
    EXPECT_LT(v[static_cast<std::size_t>(top + 1)], 1.0f) << "it turns back at once";
    // Starts one frame past the top, so the span to the bottom is the return sweep alone, again
    // about 60 frames.
    const std::int64_t bottom = FirstFrame(v, top + 1, [](float x) { return x == 0.0f; });
    EXPECT_NEAR(static_cast<double>(bottom - top), 60, 1.5);
}

TEST(SliderHackTest, TapsInTheFirstThreeSecondsDoNotCountAndAMissCostsTimeKeepsTheZoneAndFreezes) {
    std::int64_t missFrame = 0;
    {
        // The untouched run only finds a frame for the miss. Its own scope ends it, and with it
        // the shared bus, before the second rig calls Init on that bus.
        SliderRig dry({{1.0f, 0.45f, 0.55f}});
        const std::vector<float> v = dry.Record(kWarmUpFrames + 120);
        // Below 0.2 is far enough from the zone's start at 0.45 that the tap still misses when
        // judged by the handle one frame earlier.
        missFrame = FirstFrame(v, kWarmUpFrames + 5, [](float x) { return x < 0.2f; });
    }
    SliderRig rig({{1.0f, 0.45f, 0.55f}});
    // Either early tap would show if it counted. At frame 30 the handle is near 0.5, inside the
    // zone, and would raise winCount; at frame 170 it is well past the zone and would add a second
    // penalty.
    rig.TapAt(30);
    rig.TapAt(kWarmUpFrames - 10);
    rig.TapAt(missFrame);
    rig.RunTo(missFrame);
    EXPECT_EQ(rig.penalties, std::vector<std::int64_t>{missFrame});
    EXPECT_EQ(rig.Felt(engine::HapticKind::Failure), 1);
    EXPECT_EQ(rig.hack->winCount, 0);
    EXPECT_FALSE(rig.hack->canMoveHandle);

    // Held for a quarter of a second, then on from where it stopped; the same zone stays.
    const float held = rig.bar->value();
    // The freeze is 15 frames long, so 14 frames later the handle must still be held, and 3 more
    // carry it past the end.
    rig.Frames(14);
    EXPECT_FLOAT_EQ(rig.bar->value(), held);
    rig.Frames(3);
    EXPECT_TRUE(rig.hack->canMoveHandle);
    EXPECT_NE(rig.bar->value(), held);
    // A handle that made up the lost quarter second would leap from about 0.2 nearly to 0, twice
    // this limit.
    EXPECT_LT(std::abs(rig.bar->value() - held), 0.1f) << "no jump after the freeze";
    EXPECT_FLOAT_EQ(rig.zone->rectTransform()->anchorMin.x, 0.45f);
    EXPECT_FLOAT_EQ(rig.hack->selectedRoundSettings.end, 0.55f);
}

TEST(SliderHackTest, TwoTapsATenthApartCountOnce) {
    // The zone is a sliver near the top, so both taps would be misses if both counted. The second
    // comes 6 frames after the first, inside the 15-frame freeze, and the run goes on to frame 40
    // so that a late penalty would still be seen.
    SliderRig rig({{1.0f, 0.98f, 0.99f}});
    const std::int64_t first = kWarmUpFrames + 20;
    rig.TapAt(first);
    rig.TapAt(first + 6);
    rig.RunTo(first + 40);
    EXPECT_EQ(rig.penalties, std::vector<std::int64_t>{first});
}

TEST(SliderHackTest, AHandleExactlyOnTheZoneEdgesIsAHit) {
    // A zone of the single point 1 (both edges at once): only a tap while the screen shows the
    // handle at the very end is inside it. A tap is judged by the handle the player saw, the
    // one drawn at the end of the frame before.
    std::int64_t top = 0;
    {
        SliderRig dry({{1.0f, 1.0f, 1.0f}});
        // A full trip there and back takes about 120 frames, so 140 frames after the warm-up are
        // sure to hold one arrival at the end.
        const std::vector<float> v = dry.Record(kWarmUpFrames + 140);
        top = FirstFrame(v, kWarmUpFrames + 1, [](float x) { return x == 1.0f; });
    }
    SliderRig rig({{1.0f, 1.0f, 1.0f}});
    // One frame after the arrival, since the tap is judged by the position drawn the frame before.
    rig.TapAt(top + 1);
    rig.TapAt(top + 30);  // past the freeze, the handle on its way back
    rig.RunTo(top + 32);
    EXPECT_EQ(rig.hack->winCount, 1);
    EXPECT_EQ(rig.penalties, std::vector<std::int64_t>{top + 30});
}

TEST(SliderHackTest, ThreeHitsStopTheHandleShowTheOpenLockAndReportTheDoorHackedLater) {
    // Both entries accept the whole bar, so every counted tap is a hit whichever entry is drawn.
    // The taps are 30 frames apart, clear of the 15-frame freeze.
    SliderRig rig({{1.0f, 0.0f, 1.0f}, {0.7f, 0.0f, 1.0f}});
    const std::int64_t first = kWarmUpFrames + 10;
    for (int i = 0; i < 3; ++i)
        rig.TapAt(first + 30 * i);
    rig.RunTo(first + 30);
    EXPECT_EQ(rig.hack->winCount, 2);
    EXPECT_TRUE(rig.view->progressPoints[0]->gameObject().children().front()->activeSelf());
    EXPECT_TRUE(rig.view->progressPoints[1]->gameObject().children().front()->activeSelf());
    EXPECT_FALSE(rig.view->progressPoints[2]->gameObject().children().front()->activeSelf());

    const std::int64_t third = first + 60;
    rig.RunTo(third);
    EXPECT_EQ(rig.hack->winCount, 3);
    const float stopped = rig.bar->value();
    rig.TapAt(third + 40);  // after the freeze: nobody reads taps any more
    rig.Frames(50);
    EXPECT_FLOAT_EQ(rig.bar->value(), stopped) << "the handle stops with the third hit";
    EXPECT_TRUE(rig.penalties.empty());
    EXPECT_TRUE(rig.view->successBackground->gameObject().activeSelf());
    EXPECT_FALSE(rig.view->normalBackground->gameObject().activeSelf());
    EXPECT_FALSE(rig.view->timingBar->gameObject().activeSelf());
    for (const auto& pip : rig.view->progressPoints)
        EXPECT_FALSE(pip->gameObject().activeSelf());
    // 50 frames after the third hit the open lock is on show, but the door is not reported yet.
    EXPECT_TRUE(rig.hacked.empty());

    rig.RunTo(third + 110);
    // Fade 0.25 s, unlocked look 0.25 s, unlock sound 1 s, final click 0.1 s.
    ASSERT_EQ(rig.hacked.size(), 1u);
    // The four waits add up to 1.6 s, which is 96 frames. The 110 frames run above leave room for
    // the tolerance.
    EXPECT_NEAR(static_cast<double>(rig.hacked[0] - third), 96, 3);
    EXPECT_FALSE(rig.view->gameObject().activeSelf());
    EXPECT_EQ(rig.Felt(engine::HapticKind::LightImpact), 3);
    EXPECT_EQ(rig.Felt(engine::HapticKind::HeavyImpact), 1);
}

TEST(SliderHackTest, BeginnerPlaysTheEasyTable) {
    game::SliderHackMinigameConfig c;
    c.easy = {{1, 0.1f, 0.2f}};
    c.medium = {{1, 0.3f, 0.4f}};
    c.hard = {{1, 0.5f, 0.6f}};
    // Compares addresses, so TableFor has to return the configured table itself; an equal copy
    // would fail. Beginner has no table of its own.
    EXPECT_EQ(&SliderHackController::TableFor(c, game::Difficulty::Beginner), &c.easy);
    EXPECT_EQ(&SliderHackController::TableFor(c, game::Difficulty::Easy), &c.easy);
    EXPECT_EQ(&SliderHackController::TableFor(c, game::Difficulty::Medium), &c.medium);
    EXPECT_EQ(&SliderHackController::TableFor(c, game::Difficulty::Hard), &c.hard);
}
