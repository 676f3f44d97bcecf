#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>

#include "ShippedCampaign.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/FrameSystem.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/flow/GameManager.h"
#include "game/heist/Car.h"
#include "game/meta/MissionBriefController.h"
#include "tools/autoplay/AutoplayRun.h"

// The shipped missions played by the autoplay at a phone's, a desktop's and a fast monitor's
// frame rate: the puzzles, the countdown and the player must not depend on the frame length.
namespace {

class ShippedMissions : public ShippedCampaign {};

engine::Engine::Options Seeded(std::uint64_t seed) {
    engine::Engine::Options o;
    o.seed = seed;
    return o;
}

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Cuts the alarm of every car it sees to a second: nobody can win that.
class ShortAlarm final : public engine::FrameSystem {
public:
    explicit ShortAlarm(engine::Engine& engine) : engine_(engine) { engine_.AddSystem(*this); }
    ~ShortAlarm() override { engine_.RemoveSystem(*this); }
    ShortAlarm(const ShortAlarm&) = delete;
    ShortAlarm& operator=(const ShortAlarm&) = delete;

    void AfterUpdate() override {
        game::Car* car = engine_.scenes.FindObjectOfType<game::Car>();
        if (car && car != cut_.get()) {
            cut_ = engine::Handle<game::Car>(car);
            car->alarmTime = 1;
        }
    }

private:
    engine::Engine& engine_;
    engine::Handle<game::Car> cut_;  // reads null once that car is gone
};

}  // namespace

TEST_P(ShippedMissions, TheAutoplayWinsEveryOneAtEveryFrameRate) {
    if (c.groupB) {
        const auto& levels = data.groupA.carLevels;
        EXPECT_TRUE(std::any_of(levels.begin(), levels.end(), [](const game::LevelCars& m) {
            return m.IgnitionStep == game::IgnitionStepType::CircleHack &&
                   m.ringHackPuzzle == game::Difficulty::Hard;
        })) << "the group plays a three-ring hack";
    }
    std::ostringstream out, err;
    ASSERT_EQ(Play(out, err), 0) << err.str() << out.str();
    EXPECT_EQ(CountOf(out.str(), "result=won"), missions) << out.str();
    EXPECT_EQ(game::ReadPref(engine.prefs(), game::PrefKeys::LevelsComplete), missions);
}

INSTANTIATE_TEST_SUITE_P(Rates, ShippedMissions, ::testing::ValuesIn(CampaignCases({30, 60, 120})),
                         CampaignCaseName);

// A loss nobody asked for fails the run and says which mission; the mission it was asked to lose
// does not.
TEST(AutoplayResult, ALossItWasNotAskedForFailsTheRun) {
    game::GameManager::showHome = true;
    game::MissionBriefController::showVIP = false;
    engine::Engine engine{Seeded(11)};
    content::GameContent data;
    content::Install(engine, data, content::DefaultDataDir());
    engine.input.SetScreenSize(540, 960);
    engine::HeadlessPlatform platform{1.0f / 60};
    engine.scenes.LoadSceneImmediate(content::kStartupScene);
    const ShortAlarm alarm(engine);
    tools::AutoplayRun::Options options;
    options.missions = 3;
    options.loseMission = 2;
    std::ostringstream out, err;
    EXPECT_EQ(tools::AutoplayRun(engine, platform, options).Run(out, err), 1) << out.str();
    EXPECT_EQ(CountOf(out.str(), "result=lost"), 3) << out.str();
    EXPECT_EQ(err.str(), "joyride: autoplay: not the result asked for in missions 1, 3\n");
    game::GameEvents::Dispose();
}
