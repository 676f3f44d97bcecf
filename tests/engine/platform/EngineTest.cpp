/*
 * Steps a real engine by hand and checks the order in which it calls components and resumes
 * coroutines. The component writes a word to a shared journal at each stage, so a test clears the
 * journal, steps a chosen time and compares the words. The remaining tests follow one endless
 * coroutine through disabling, deactivation and destruction, and run the engine under a platform
 * without a window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Scheduler.h"

using namespace engine;

namespace {

class Stages : public Component {
public:
    explicit Stages(std::vector<std::string>* j) : journal(j) {}
    std::vector<std::string>* journal;
    int ticks = 0;

    void FixedUpdate() override { journal->push_back("Fixed"); }
    void Update() override { journal->push_back("Update"); }
    void LateUpdate() override { journal->push_back("Late"); }

    Task Ticker() {
        // The loop has no exit of its own, so a tick count that stands still means the engine
        // stopped the coroutine from outside.
        for (;;) {
            co_await NextFrame();
            journal->push_back("Task");
            ++ticks;
        }
    }
};

struct EngineTest : ::testing::Test {
    // Declared before the engine so that it is destroyed after it; the component keeps a raw
    // pointer to it.
    std::vector<std::string> journal;
    Engine engine{Engine::Options{}};
    Scene* scene = nullptr;
    Stages* stages = nullptr;

    void SetUp() override {
        scene = &testutil::LoadEmptyScene(engine);
        stages = &scene->CreateGameObject("s").AddComponent<Stages>(&journal);
    }
};

}  // namespace

TEST_F(EngineTest, FrameRunsFixedStepsUpdateSequencesThenLateUpdate) {
    stages->StartCoroutine(stages->Ticker(), "ticker");
    engine.Step(0.02f);  // the wait begun before the first frame ends after it
    journal.clear();
    engine.Step(0.04f);  // two fixed steps of 0.02 s
    const std::vector<std::string> expected = {"Fixed", "Fixed", "Update", "Task", "Late"};
    EXPECT_EQ(journal, expected);
}

TEST_F(EngineTest, TimeScaleZeroRunsNoFixedSteps) {
    engine.Step(0.02f);
    engine.time.SetTimeScale(0);
    journal.clear();
    engine.Step(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Update", "Late"}));
}

TEST_F(EngineTest, DeactivationStopsSequencesButDisablingDoesNot) {
    stages->StartCoroutine(stages->Ticker(), "ticker");
    engine.Step(0.02f);
    stages->SetEnabled(false);
    engine.Step(0.02f);
    // The first step only ends the opening wait, so this second one brings the first tick.
    EXPECT_EQ(stages->ticks, 1);  // disabled: no Update, but the sequence runs on
    stages->gameObject().SetActive(false);
    engine.Step(0.02f);
    stages->gameObject().SetActive(true);
    engine.Step(0.02f);
    // Reactivating the object does not resume the coroutine: it was ended, not paused, so the
    // count stays at 1.
    EXPECT_EQ(stages->ticks, 1);
    EXPECT_FALSE(stages->HasRunningTasks());
}

TEST_F(EngineTest, DestroyingTheOwnerStopsItsSequences) {
    engine.Step(0.02f);
    TaskHandle h = stages->StartCoroutine(stages->Ticker(), "ticker");
    EXPECT_TRUE(engine.scheduler.IsRunning(h));
    engine.scenes.Destroy(stages->gameObject());
    engine.Step(0.02f);
    EXPECT_FALSE(engine.scheduler.IsRunning(h));
}

TEST_F(EngineTest, SequenceCannotStartOnAnInactiveObject) {
    stages->gameObject().SetActive(false);
    TaskHandle h = stages->StartCoroutine(stages->Ticker(), "ticker");
    EXPECT_FALSE(engine.scheduler.IsRunning(h));
}

TEST(HeadlessPlatform, RunsTheRequestedFramesWithAFixedDelta) {
    Engine engine{Engine::Options{}};
    HeadlessPlatform platform(0.05f);
    EXPECT_EQ(RunFrames(engine, platform, 20), 20);
    EXPECT_EQ(engine.time.frameCount(), 20);
    // 20 frames of 0.05 s add up to 1 s, give or take float rounding.
    EXPECT_NEAR(engine.time.time(), 1.0f, 1e-4f);
}
