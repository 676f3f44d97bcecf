/*
 * Plays the getaway ending frame by frame and checks what the player would see, hear and feel.
 * Control runs from Init, which parks the car at the start with the gauge showing, through a held
 * rev whose release launches the car, into the burnout and a loop of driving shots, until
 * StopSequence moves everything to the garage. The fixture supplies the scene, the input helpers
 * and running counts of the panels asked for. Those counts add up over a test, so later checks
 * depend on earlier steps. The last test compares motion with recorded rows.
 */
#include "game/getaway/OutroManager.h"

#include <gtest/gtest.h>

#include <string>

#include "GetawayScene.h"
#include "common/FramePin.h"
#include "common/OneScene.h"
#include "engine/base/Math.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneManager.h"

using namespace game;
using engine::HapticKind;
using getaway_test::GetawayScene;
using getaway_test::kDt;

namespace {

using OutroManagerTest = GetawayScene;

// Which of the car's getaway cameras are filming, by name; "" when none.
std::string Filming(const Car& car) {
    const OutroReferences& r = car.outroReferences;
    // The names are joined in table order, so two cameras left on at once read as, say,
    // "wheel+side". That fails a comparison with a single name, which is how the tests notice a
    // shot that was not switched off.
    const struct {
        const char* name;
        const engine::Handle<engine::Camera>& camera;
    } all[] = {{"overhead", r.overheadCamera}, {"wheel", r.wheelCamera}, {"side", r.sideCamera},
               {"front", r.frontCamera},       {"back", r.backCamera},   {"garage", r.garageCam}};
    std::string on;
    for (const auto& c : all) {
        if (c.camera->enabled())
            on += on.empty() ? c.name : std::string("+") + c.name;
    }
    return on;
}

// True only when all four wheels are turning. A false result therefore proves just that at least
// one has stopped.
bool Spinning(const Car& car) {
    const OutroReferences& r = car.outroReferences;
    return r.wheelFR->enabled() && r.wheelFL->enabled() && r.wheelRL->enabled() &&
           r.wheelRR->enabled();
}

}  // namespace

TEST_F(OutroManagerTest, InitPutsTheCarAtTheStartAndShowsTheGaugeWithTheEngineIdling) {
    Car& car = Win();
    engine.Step(kDt);
    EXPECT_EQ(car.transform().parent(), outro->outroStartPos.get());
    EXPECT_EQ(car.transform().position(), outro->outroStartPos->position());
    EXPECT_EQ(car.transform().localEulerAngles(), engine::Vector3(0));
    EXPECT_TRUE(car.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(view->view0Data.bg->activeSelf());
    EXPECT_EQ(Filming(car), "overhead");
    EXPECT_TRUE(outro->CarEngineAS->isPlaying());
    EXPECT_TRUE(Spinning(car));
    EXPECT_FLOAT_EQ(Gauge(), 0);
}

// Before the first touch the car idles: a light buzz every third frame and a slight roll.
TEST_F(OutroManagerTest, TheIdleEngineRumblesEveryThirdFrameAndRocksTheBody) {
    Car& car = Win();
    Run(0.5f);
    haptics().Clear();
    const engine::Transform& body = car.transform().GetChild(0).GetChild(0);
    // Both start outside the allowed roll of 0.2 degrees either way, so the first sample replaces
    // them. Starting both at 0 would hide a roll that stays on one side.
    float lowest = 1, highest = -1;
    // Sixty frames with a pulse on every third give the 20 light impacts expected below.
    for (int i = 0; i < 60; ++i) {
        engine.Step(kDt);
        // Euler angles may come back as 359.9 instead of -0.1. Taking the difference from 0 folds
        // them into a signed angle that can be compared with the limits.
        const float roll = engine::math::DeltaAngle(0, body.localEulerAngles().z);
        lowest = std::min(lowest, roll);
        highest = std::max(highest, roll);
    }
    EXPECT_EQ(haptics().Count(HapticKind::LightImpact), 20);
    EXPECT_EQ(haptics().Count(HapticKind::MediumImpact), 0);
    EXPECT_EQ(haptics().Count(HapticKind::HeavyImpact), 0);
    EXPECT_GE(lowest, -0.2f - 1e-4f);
    EXPECT_LE(highest, 0.2f + 1e-4f);
    // A body that does not move would pass both limits, so some real travel is required as well.
    EXPECT_GT(highest - lowest, 0.05f);
    EXPECT_FLOAT_EQ(Gauge(), 0);
}

TEST_F(OutroManagerTest, TheNeedleClimbsWhileHeldSinksWhenLetGoAndResumesFromThere) {
    Win();
    Run(0.5f);
    Press();
    Run(0.5f - kDt);
    const float held = Gauge();
    // The needle passes 0.8 after about 0.94 s, a rate of roughly 0.85 a second. Half a second of
    // holding gives about 0.43, a quarter second of sinking brings it to about 0.21, and another
    // 0.1 s of holding lifts it to about 0.3. The tolerance of 0.03 absorbs a frame or so of
    // difference in when a press or release is noticed.
    EXPECT_NEAR(held, 0.5f * OutroManager::kRevRate, 0.03f);
    EXPECT_NE(view->view0Data.obText->text, OutroManager::kReleaseText);

    Release();
    Run(0.25f - kDt);
    const float sunk = Gauge();
    EXPECT_NEAR(sunk, held - 0.25f * OutroManager::kRevRate, 0.03f);
    EXPECT_FALSE(outro->finished);
    EXPECT_TRUE(view->view0Data.bg->activeSelf());

    Press();
    Run(0.1f);
    // Measured from the sunk value, so a needle that restarted at 0 on the second press would
    // fail.
    EXPECT_NEAR(Gauge(), sunk + 0.1f * OutroManager::kRevRate, 0.03f);
    EXPECT_EQ(topViews, 0);
}

TEST_F(OutroManagerTest, AHeldRevPinsTheNeedleFlashesTheGreenAndWaitsForTheRelease) {
    Car& car = Win();
    Press();
    // At about 0.85 a second the needle reaches the end in roughly 1.2 s, so after three seconds
    // it has long been held there and must not run past 1.
    Run(3);
    EXPECT_FLOAT_EQ(Gauge(), 1);
    EXPECT_EQ(view->view0Data.obText->text, OutroManager::kReleaseText);
    EXPECT_TRUE(view->greenObject->GetCurrentAnimatorStateInfo(0).IsName("Flash"));
    // Drops the pulses from the climb, so the count below covers just the next half second with
    // the needle pinned. Thirty in that time is 60 a second.
    haptics().Clear();
    Run(0.5f);
    EXPECT_EQ(haptics().Count(HapticKind::HeavyImpact), 30);
    // Reaching the end of the gauge does not finish the rev by itself. The launch waits for the
    // release below and takes effect within one frame of it.
    EXPECT_FALSE(outro->finished);
    EXPECT_EQ(Filming(car), "overhead");

    Release();
    engine.Step(kDt);
    EXPECT_TRUE(outro->finished);
    EXPECT_FALSE(view->view0Data.bg->activeSelf());
    EXPECT_FALSE(outro->CarEngineAS->isPlaying());
    EXPECT_EQ(topViews, 1);
    EXPECT_EQ(music->musicSource->clip(), getawayMusic);
    EXPECT_TRUE(music->musicSource->isPlaying());
    EXPECT_EQ(Filming(car), "wheel");
    EXPECT_EQ(outro->outroAS->clip(), clips[OutroManager::kLaunchClip]);
    EXPECT_TRUE(car.outroReferences.tireScreechRL->isPlaying());
    EXPECT_TRUE(car.outroReferences.tireScreechRR->isPlaying());
}

// One hold length and whether letting go after it should launch the car.
struct HoldCase {
    float seconds;
    bool launches;
};

// The scene fixture is already a gtest Test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
class OutroManagerHold : public GetawayScene, public ::testing::WithParamInterface<HoldCase> {};

// The needle passes 0.8 after about 0.94 s of holding.
TEST_P(OutroManagerHold, LettingGoLaunchesOnlyFromEightTenths) {
    const HoldCase c = GetParam();
    Car& car = Win();
    Run(0.2f);
    Press();
    // At about 0.85 a second, 0.9 s of holding reaches about 0.77 and falls short, while 1.0 s
    // reaches about 0.85 and launches. These two cases bracket the 0.8 limit, and the 4 s case
    // covers a needle that has been pinned for a while.
    Run(c.seconds - kDt);
    Release();
    // Half a second lies inside the 1.4 s burnout, so a launched car is still on the wheel shot
    // when it is checked.
    Run(0.5f);
    EXPECT_EQ(outro->finished, c.launches);
    EXPECT_EQ(view->view0Data.bg->activeSelf(), !c.launches);
    EXPECT_EQ(topViews, c.launches ? 1 : 0);
    EXPECT_EQ(Filming(car), c.launches ? "wheel" : "overhead");
}

INSTANTIATE_TEST_SUITE_P(Holds, OutroManagerHold,
                         ::testing::Values(HoldCase{0.3f, false}, HoldCase{0.9f, false},
                                           HoldCase{1.0f, true}, HoldCase{4.0f, true}),
                         [](const auto& p) {
                             // Test names may not contain a decimal point, so the seconds are
                             // written as whole tenths: 0.9 becomes "Hold9Tenths" and 1.0 becomes
                             // "Hold10Tenths". Two holds that share the same tenth would clash.
                             return "Hold" +
                                    std::to_string(static_cast<int>(p.param.seconds * 10)) +
                                    "Tenths";
                         });

// Launch, burnout 1.4 s, then side, back and front shots of 2 s each for as long as the cash
// panel is open; the panel is asked for at the end of the burnout and at every back shot.
TEST_F(OutroManagerTest, TheDrivingShotsCycleWhileTheCashPanelIsAskedForAtEveryBackShot) {
    Car& car = Win();
    Launch();
    const float startZ = car.transform().position().z;
    // Each sample falls a second or so from a cut, so a frame of drift cannot change the expected
    // shot. The side shot, for example, runs from 1.4 s to 3.4 s and is sampled at 2.4 s. The car
    // covers 12 metres a second once the burnout ends: at 4.4 s it has driven for 3 s, which makes
    // 36 metres. The panel count rises at 1.4, 3.4, 9.4 and 15.4 s.
    const struct {
        float at;  // seconds after the release
        const char* shot;
        int cashPanels;
        float driven;  // metres
    } timeline[] = {
        {1.0f, "wheel", 0, 0},    {2.4f, "side", 1, 12},   {4.4f, "back", 2, 36},
        {6.4f, "front", 2, 60},   {8.4f, "side", 2, 84},   {10.4f, "back", 3, 108},
        {12.4f, "front", 3, 132}, {14.4f, "side", 3, 156}, {16.4f, "back", 4, 180},
    };
    float now = 0;
    for (const auto& t : timeline) {
        // Runs just the time since the previous row, because the rows give times from the release
        // and the scene is not restarted between them.
        Run(t.at - now);
        now = t.at;
        EXPECT_EQ(Filming(car), t.shot) << t.at;
        EXPECT_EQ(cashPanels, t.cashPanels) << t.at;
        EXPECT_NEAR(car.transform().position().z - startZ, t.driven, 0.5f) << t.at;
    }
    EXPECT_TRUE(view->view1Data.bg->activeSelf());
    EXPECT_TRUE(outro->isLooping);
    // The skid marks were left behind with the burnout.
    EXPECT_FALSE(car.outroReferences.tireScreechRL->isPlaying());
    const engine::GameObject& smoke = car.outroReferences.tireScreechRL->gameObject();
    EXPECT_FALSE(smoke.GetComponentInChildren<engine::TrailRenderer>(true)->enabled());
}

TEST_F(OutroManagerTest, StopSequenceRollsTheCarIntoTheGarageAndShowsTheProgressPanel) {
    Car& car = Win();
    Launch();
    Run(5);
    // Kept so that the end of the test can show that no further cash panel was asked for once the
    // sequence was stopped.
    const int panels = cashPanels;
    outro->StopSequence();
    engine.Step(kDt);
    EXPECT_FALSE(outro->isMoving);
    EXPECT_EQ(Filming(car), "garage");
    EXPECT_TRUE(garageCharacters->activeSelf());
    EXPECT_EQ(engine.render.quality.shadows(), engine::ShadowQuality::HardOnly);
    EXPECT_EQ(outro->outroAS->clip(), clips[OutroManager::kGarageClip]);
    EXPECT_TRUE(outro->outroAS->loop);
    EXPECT_FLOAT_EQ(outro->outroAS->volume(), 0.5f);
    EXPECT_TRUE(outro->outroAS->isPlaying());
    // Placed at the door nose in (the garage faces the door along +Z), rolling with slow wheels.
    EXPECT_LT(glm::distance(car.transform().position(), outro->carGaragePos->position()), 0.1f);
    EXPECT_NEAR(car.transform().forward().z, -1, 1e-4f);
    EXPECT_TRUE(Spinning(car));
    EXPECT_EQ(car.outroReferences.wheelRL->rotationSpeed, engine::Vector3(120, 0, 0));

    // Local position leaves out the movement the camera gets from its parent, so a change here is
    // the camera's own drift.
    const engine::Vector3 camStart = car.outroReferences.garageCam->transform().localPosition();
    // The two runs bracket the progress panel: it must be absent after 1.6 s and present 0.2 s
    // later.
    Run(1.6f);
    EXPECT_EQ(progressSteps, 0);
    Run(0.2f);
    EXPECT_EQ(progressSteps, 1);
    EXPECT_NE(car.outroReferences.garageCam->transform().localPosition(), camStart);

    // Long enough for the roll-in to end. The wheels must have stopped by then, and the panel must
    // not have been shown a second time.
    Run(3);
    EXPECT_LT(glm::distance(car.transform().position(), outro->garageEndPos->position()), 0.3f);
    EXPECT_FALSE(Spinning(car));
    EXPECT_EQ(progressSteps, 1);
    EXPECT_EQ(cashPanels, panels);
    EXPECT_EQ(Filming(car), "garage");
}

// The cash panel closed before the burnout ended: straight to the garage, nothing of the
// drive left running.
TEST_F(OutroManagerTest, StoppingDuringTheBurnoutGoesStraightToTheGarage) {
    Car& car = Win();
    Launch();
    // The burnout lasts 1.4 s, so stopping here leaves its end still to come.
    Run(0.5f);
    outro->StopSequence();
    // Far longer than the rest of the burnout. Had the launch sequence survived the stop, it would
    // have asked for a cash panel and changed the camera within this time.
    Run(10);
    EXPECT_EQ(cashPanels, 0);
    EXPECT_EQ(Filming(car), "garage");
    EXPECT_EQ(progressSteps, 1);
    EXPECT_FALSE(car.outroReferences.tireScreechRR->isPlaying());
}

TEST_F(OutroManagerTest, ASecondGetawayDestroysTheCarOfTheFirst) {
    Car& first = Win();
    Launch();
    Run(3);
    outro->StopSequence();
    Run(5);
    // The handle has to be taken while the first car is alive. It turns false when the car is
    // destroyed, whereas the plain reference would dangle and must not be used after the second
    // Init.
    const engine::Handle<Car> old = &first;
    Car& second = MakeCar("Second");
    outro->Init(screen, &wallet, &second, 2);
    engine.Step(kDt);
    EXPECT_FALSE(old);
    EXPECT_EQ(outro->car.get(), &second);
    EXPECT_EQ(second.transform().position(), outro->outroStartPos->position());
    EXPECT_EQ(Filming(second), "overhead");

    // Again with the same car: it is kept.
    outro->Init(screen, &wallet, &second, 2);
    engine.Step(kDt);
    EXPECT_EQ(outro->car.get(), &second);
}

// Uses its own bare scene instead of the fixture, since the error has to come from a component
// with too few clips. The object stays inactive until the two clips are set, so the throw happens
// inside SetActive, where the try block can catch it.
TEST(OutroManager, AShortClipListIsAContentErrorNamingTheObject) {
    engine::Engine engine{engine::Engine::Options{}};
    engine::Scene& scene = testutil::LoadEmptyScene(engine, 1, "Game");
    engine::GameObject& go = scene.CreateGameObject("Getaway");
    go.SetActive(false);
    go.AddComponent<OutroManager>().clips = {getaway_test::Clip("a"), getaway_test::Clip("b")};
    try {
        go.SetActive(true);
        // Reached only if activation did not throw. It records the failure and leaves the test.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Getaway\": clips holds 2 entries, needs 4"),
                  std::string::npos)
            << e.what();
    }
}

// The launch's heavy rumble and the garage's roll-in and camera drift, as they moved when they
// were pinned: the first frames, every thirtieth, and the frames round each end.
TEST_F(OutroManagerTest, TheRumbleTheRollInAndTheDriftMoveAsPinned) {
    Car& car = Win();
    Launch();
    testutil::FrameRows rows;
    for (int i = 0; i < 70; ++i) {
        // Cleared before each step, so every row holds the pulses of one frame and not a running
        // total.
        haptics().Clear();
        engine.Step(kDt);
        rows.push_back({static_cast<float>(haptics().Count(HapticKind::HeavyImpact))});
    }
    Run(4);
    outro->StopSequence();
    for (int i = 0; i < 260; ++i) {
        engine.Step(kDt);
        // Keeps frames 0 to 3, each thirtieth frame, and the windows 114 to 126 and 234 to 248,
        // which makes 38 rows out of 260 frames. Changing this filter changes the number of rows,
        // so the table below has to change with it.
        if (i >= 4 && i % 30 != 0 && !(i >= 114 && i <= 126) && !(i >= 234 && i <= 248))
            continue;
        const engine::Vector3 c = car.transform().position();
        // World position, so it combines the car's roll with the camera's own drift. In the table
        // the camera starts 4 metres from the car along z and ends 6 metres away, rising from 1.5
        // to 1.6.
        const engine::Vector3 cam = car.outroReferences.garageCam->transform().position();
        rows.push_back({static_cast<float>(i), c.x, c.y, c.z, cam.x, cam.y, cam.z,
                        static_cast<float>(progressSteps), Spinning(car) ? 1.0f : 0.0f});
    }
    // The first 70 rows hold one heavy pulse count each. The rest hold the frame, the car's
    // position, the camera's position, the progress panel count and whether all wheels spin. The
    // car gains speed over the first frames, moving 0.005, 0.010, 0.015 and 0.020 metres, then
    // eases towards -58. The wheels stop at frame 241, and the positions stay fixed from there on.
    testutil::ExpectFrames(
        rows, {
                  {4.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {2.0f},
                  {1.0f},
                  {1.0f},
                  {1.0f},
                  {1.0f},
                  {1.0f},
                  {1.0f},
                  {1.0f},
                  {1.0f},
                  {1.0f},
                  {0.0f, 0.0f, 0.0f, -46.0050011f, 3.49691106e-07f, 1.5f, -42.0050011f, 0.0f, 1.0f},
                  {1.0f, 0.0f, 0.0f, -46.0149956f, 3.49691106e-07f, 1.5f, -42.0149956f, 0.0f, 1.0f},
                  {2.0f, 0.0f, 0.0f, -46.0299759f, 3.49691106e-07f, 1.5f, -42.0299759f, 0.0f, 1.0f},
                  {3.0f, 0.0f, 0.0f, -46.0499268f, 3.49691106e-07f, 1.5f, -42.0499268f, 0.0f, 1.0f},
                  {30.0f, 0.0f, 0.0f, -48.2493896f, 3.49691106e-07f, 1.5f, -44.2493896f, 0.0f, 1.0f},
                  {60.0f, 0.0f, 0.0f, -52.5795822f, 3.49982429e-07f, 1.50016665f, -48.5762482f, 0.0f, 1.0f},
                  {90.0f, 0.0f, 0.0f, -55.949379f, 4.49169306e-07f, 1.5568949f, -50.8114815f, 0.0f, 1.0f},
                  {114.0f, 0.0f, 0.0f, -57.2881927f, 5.12178474e-07f, 1.59293258f, -51.4295425f, 1.0f, 1.0f},
                  {115.0f, 0.0f, 0.0f, -57.3225975f, 5.13331656e-07f, 1.59359217f, -51.4507561f, 1.0f, 1.0f},
                  {116.0f, 0.0f, 0.0f, -57.3556213f, 5.14395822e-07f, 1.59420097f, -51.4716034f, 1.0f, 1.0f},
                  {117.0f, 0.0f, 0.0f, -57.3873024f, 5.15376428e-07f, 1.59476149f, -51.4920731f, 1.0f, 1.0f},
                  {118.0f, 0.0f, 0.0f, -57.4176826f, 5.16276941e-07f, 1.59527659f, -51.5121498f, 1.0f, 1.0f},
                  {119.0f, 0.0f, 0.0f, -57.4468002f, 5.17103047e-07f, 1.5957489f, -51.5318222f, 1.0f, 1.0f},
                  {120.0f, 0.0f, 0.0f, -57.4746895f, 5.17858837e-07f, 1.59618115f, -51.5510674f, 1.0f, 1.0f},
                  {121.0f, 0.0f, 0.0f, -57.5013924f, 5.18548575e-07f, 1.59657574f, -51.5698776f, 1.0f, 1.0f},
                  {122.0f, 0.0f, 0.0f, -57.526947f, 5.19177206e-07f, 1.59693527f, -51.5882416f, 1.0f, 1.0f},
                  {123.0f, 0.0f, 0.0f, -57.5513878f, 5.19748767e-07f, 1.59726214f, -51.606144f, 1.0f, 1.0f},
                  {124.0f, 0.0f, 0.0f, -57.5747528f, 5.2026752e-07f, 1.59755874f, -51.6235771f, 1.0f, 1.0f},
                  {125.0f, 0.0f, 0.0f, -57.5970764f, 5.20736933e-07f, 1.59782732f, -51.6405296f, 1.0f, 1.0f},
                  {126.0f, 0.0f, 0.0f, -57.6183968f, 5.21160985e-07f, 1.59806991f, -51.6569977f, 1.0f, 1.0f},
                  {150.0f, 0.0f, 0.0f, -57.9093475f, 5.24425388e-07f, 1.59993649f, -51.9106178f, 1.0f, 1.0f},
                  {180.0f, 0.0f, 0.0f, -57.9895172f, 5.24536802e-07f, 1.59999979f, -51.9895248f, 1.0f, 1.0f},
                  {210.0f, 0.0f, 0.0f, -57.9991875f, 5.24536802e-07f, 1.59999979f, -51.9991951f, 1.0f, 1.0f},
                  {234.0f, 0.0f, 0.0f, -57.9999199f, 5.24536802e-07f, 1.59999979f, -51.9999275f, 1.0f, 1.0f},
                  {235.0f, 0.0f, 0.0f, -57.9999275f, 5.24536802e-07f, 1.59999979f, -51.9999352f, 1.0f, 1.0f},
                  {236.0f, 0.0f, 0.0f, -57.9999352f, 5.24536802e-07f, 1.59999979f, -51.9999428f, 1.0f, 1.0f},
                  {237.0f, 0.0f, 0.0f, -57.9999428f, 5.24536802e-07f, 1.59999979f, -51.9999504f, 1.0f, 1.0f},
                  {238.0f, 0.0f, 0.0f, -57.9999466f, 5.24536802e-07f, 1.59999979f, -51.9999542f, 1.0f, 1.0f},
                  {239.0f, 0.0f, 0.0f, -57.9999504f, 5.24536802e-07f, 1.59999979f, -51.999958f, 1.0f, 1.0f},
                  {240.0f, 0.0f, 0.0f, -57.9999542f, 5.24536802e-07f, 1.59999979f, -51.9999619f, 1.0f, 1.0f},
                  {241.0f, 0.0f, 0.0f, -57.9999542f, 5.24536802e-07f, 1.59999979f, -51.9999619f, 1.0f, 0.0f},
                  {242.0f, 0.0f, 0.0f, -57.9999542f, 5.24536802e-07f, 1.59999979f, -51.9999619f, 1.0f, 0.0f},
                  {243.0f, 0.0f, 0.0f, -57.9999542f, 5.24536802e-07f, 1.59999979f, -51.9999619f, 1.0f, 0.0f},
                  {244.0f, 0.0f, 0.0f, -57.9999542f, 5.24536802e-07f, 1.59999979f, -51.9999619f, 1.0f, 0.0f},
                  {245.0f, 0.0f, 0.0f, -57.9999542f, 5.24536802e-07f, 1.59999979f, -51.9999619f, 1.0f, 0.0f},
                  {246.0f, 0.0f, 0.0f, -57.9999542f, 5.24536802e-07f, 1.59999979f, -51.9999619f, 1.0f, 0.0f},
                  {247.0f, 0.0f, 0.0f, -57.9999542f, 5.24536802e-07f, 1.59999979f, -51.9999619f, 1.0f, 0.0f},
                  {248.0f, 0.0f, 0.0f, -57.9999542f, 5.24536802e-07f, 1.59999979f, -51.9999619f, 1.0f, 0.0f},
              });
}
