/*
 * Plays a rewarded video break frame by frame and checks which callbacks arrive and in what order.
 * BreakScene builds a scene around one SponsorBreak, loads and shows a video, and adds a word to
 * `calls` for each callback. The tests then step the engine and compare that list with the
 * expected one. The parameterised test covers watched and closed breaks; the others cover an early
 * tap, failures and a stopped game clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/services/SponsorBreak.h"

using namespace game;

namespace {

constexpr float kDt = 1.0f / 60;

// Must stay where it was built, since the scene builder and the callbacks hold its `this`. `video`
// and `close` are null until the constructor has loaded the scene.
struct BreakScene {
    engine::Engine engine{engine::Engine::Options{}};
    SponsorBreak* video = nullptr;
    engine::Button* close = nullptr;
    std::vector<std::string> calls;

    explicit BreakScene(const SponsorBreakSettings& settings) {
        // The settings are captured by value because the builder is kept in the registry, while
        // the argument may be a temporary, as in `BreakScene s({})`.
        engine.scenes.registry().Add(0, "Startup", [this, settings](engine::Scene& s) {
            engine::GameObject& go = s.CreateGameObject("SponsorBreak");
            video = &go.AddComponent<SponsorBreak>();
            video->settings = settings;
            engine::GameObject& root = s.CreateGameObject("Root", &go.transform());
            video->root = &root;
            engine::GameObject& button = s.CreateGameObject("Close", &root.transform());
            button.AddComponent<engine::RectTransform>();
            close = &button.AddComponent<engine::Button>();
            video->closeButton = close;
        });
        engine.scenes.LoadSceneImmediate(0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kDt);
    }
    // Loads one video and shows it, recording its callbacks.
    void LoadAndShow() {
        bool answered = false;
        video->Load("unit", [&](bool) { answered = true; });
        // The division is cut to whole frames and two spare ones make up for it: a delay of 1 s
        // gives about 62 frames.
        Frames(static_cast<int>(video->settings.loadDelay / kDt) + 2);
        ASSERT_TRUE(answered);
        ASSERT_TRUE(video->IsReady());
        RewardedVideoCallbacks c;
        c.displayed = [this] { calls.push_back("displayed"); };
        c.rewarded = [this](const Reward&) { calls.push_back("rewarded"); };
        c.dismissed = [this] { calls.push_back("dismissed"); };
        c.failed = [this](std::int32_t) { calls.push_back("failed"); };
        video->Show("unit", c);
    }
};

struct BreakCase {
    const char* name;
    SponsorBreakSettings::RewardOrder order;
    float closeAt;  // seconds into the break the close button is tapped; <0: never
    std::vector<std::string> calls;
};

}  // namespace

class SponsorBreakOutcome : public ::testing::TestWithParam<BreakCase> {};

TEST_P(SponsorBreakOutcome, PaysAtTheEndOrDismissesWhenClosedEarly) {
    const BreakCase& c = GetParam();
    SponsorBreakSettings settings;
    settings.rewardOrder = c.order;
    BreakScene s(settings);
    s.LoadAndShow();
    EXPECT_TRUE(s.video->IsShowing());
    EXPECT_TRUE(s.video->root->activeSelf());
    EXPECT_FALSE(s.video->IsReady()) << "shown, so no video is loaded";
    int frame = 0;
    // The cap of 400 frames, about 6.7 s, stops the loop if the break never ends; the checks after
    // it then fail.
    while (s.video->IsShowing() && frame < 400) {
        const float t = s.video->Elapsed();
        // The close button shows after 2 s only.
        EXPECT_EQ(s.close->gameObject().activeSelf(), t >= settings.closeAfter) << t;
        // The tap comes before the step and is repeated each frame from closeAt until the break
        // ends.
        if (c.closeAt >= 0 && t >= c.closeAt)
            s.close->Click();
        s.Frames(1);
        ++frame;
    }
    EXPECT_EQ(s.calls, c.calls);
    EXPECT_FALSE(s.video->root->activeSelf());
    if (c.closeAt < 0) {
        EXPECT_NEAR(static_cast<float>(frame) * kDt, settings.length, 0.05f);
    }
}

// The two watched cases differ only in the reward order, which swaps the last two callbacks. Case
// names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SponsorBreakOutcome,
    ::testing::Values(
        BreakCase{"watchedRewardFirst",
                  SponsorBreakSettings::RewardOrder::BeforeDismissal,
                  -1,
                  {"displayed", "rewarded", "dismissed"}},
        BreakCase{"watchedRewardAfterTheClose",
                  SponsorBreakSettings::RewardOrder::AfterDismissal,
                  -1,
                  {"displayed", "dismissed", "rewarded"}},
        BreakCase{"closedEarly",
                  SponsorBreakSettings::RewardOrder::BeforeDismissal,
                  2.5f,
                  {"displayed", "dismissed"}},
        // A tap on the hidden button before 2 s does nothing; the close at 4.9 s is early.
        BreakCase{"closedJustBeforeTheEnd",
                  SponsorBreakSettings::RewardOrder::BeforeDismissal,
                  4.9f,
                  {"displayed", "dismissed"}}),
    [](const ::testing::TestParamInfo<BreakCase>& p) { return p.param.name; });

TEST(SponsorBreak, ACloseBeforeTwoSecondsIsIgnoredAndTheBreakRunsOn) {
    BreakScene s({});
    s.LoadAndShow();
    s.Frames(60);
    // Calls the handler directly after about 1 s, so SponsorBreak itself has to refuse the tap,
    // whatever the hidden button does.
    s.video->OnCloseTapped();
    EXPECT_TRUE(s.video->IsShowing());
}

TEST(SponsorBreak, ItsSettingsMakeLoadsAndDisplaysFail) {
    SponsorBreakSettings settings;
    settings.failLoad = true;
    BreakScene s(settings);
    std::vector<bool> loads;
    s.video->Load("unit", [&](bool ok) { loads.push_back(ok); });
    s.Frames(30);
    EXPECT_TRUE(loads.empty()) << "a load answers after its delay";
    // The first 30 frames are 0.5 s; these bring the total to 70, about 1.17 s, so the default
    // delay must end in between.
    s.Frames(40);
    EXPECT_EQ(loads, std::vector<bool>{false});
    EXPECT_FALSE(s.video->IsReady());

    SponsorBreakSettings failing;
    failing.failDisplay = true;
    BreakScene d(failing);
    d.LoadAndShow();
    EXPECT_TRUE(d.calls.empty()) << "the failure is told in the next frame, after the caller";
    d.Frames(1);
    EXPECT_EQ(d.calls, std::vector<std::string>{"failed"});
    EXPECT_FALSE(d.video->IsShowing());
    EXPECT_FALSE(d.video->root->activeSelf());
}

TEST(SponsorBreak, CountsInRealTimeWhileTheGameStandsStill) {
    BreakScene s({});
    s.LoadAndShow();
    // Set only after the load, so just the break runs on a stopped clock; 310 frames are about 5.2
    // s of real time.
    s.engine.time.SetTimeScale(0);
    s.Frames(310);
    EXPECT_FALSE(s.video->IsShowing());
    EXPECT_EQ(s.calls.back(), "dismissed");
}
