/*
 * Runs a mission with a clamped wheel end to end, in two ways. The first test stages one car in an
 * offscreen window and steps the engine until conditions on the torch, the clamp and the messages
 * hold, checking pixels and states between the waits. The second lets AutoplayRun play a whole
 * mission headless and judges it by exit status, printed report and message order. Both subscribe
 * to GameEvents and append each message's name to a list, so the order of the phases can be
 * compared in one go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/OffscreenTour.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "engine/physics/Collider.h"
#include "engine/platform/FrameSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/core/MessageBroker.h"
#include "game/heist/Car.h"
#include "game/heist/PlayerController.h"
#include "game/heist/ToolsHolder.h"
#include "game/meta/MissionBriefController.h"
#include "game/puzzles/Blowtorch.h"
#include "game/puzzles/WheelBoot.h"
#include "tools/autoplay/AutoplayRun.h"
#include "tools/autoplay/Autoplayer.h"

namespace fs = std::filesystem;

using engine::Vector3;
using game::GameEvents;
using game::ToolType;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A clamped car in the offscreen street, freed by the autoplay player's finger: the pictures
// of the clamp, the cut and the clamp springing off are kept under a
// /tmp/joyride-wheel-clamp-XXXXXX/ folder of the run.
class WheelClampTour : public OffscreenTour {
protected:
    WheelClampTour() : OffscreenTour("joyride-wheel-clamp") {}

    std::vector<std::string> heard;  // the wheel's messages in order
    // Engine time of the cut and of the wheel's release; empty until the message arrives, so
    // has_value() also tells whether it has happened.
    std::optional<float> cutAt;
    std::optional<float> fixedAt;

    void Listen() {
        using E = GameEvents;
        // The returned connection is not kept, yet the handler has to go on hearing messages after
        // this statement, hence the Release() here and below.
        E::Receive<E::ReachedWheel>()
            ->Subscribe([this] { heard.emplace_back("ReachedWheel"); })
            .Release();
        E::Receive<E::FinishBlowtorchOB>()
            ->Subscribe([this] {
                heard.emplace_back("FinishBlowtorchOB");
                cutAt = engine.time.time();
            })
            .Release();
        E::Receive<E::ShowMessage>()
            ->Subscribe([this] { heard.emplace_back("ShowMessage"); })
            .Release();
        E::Receive<E::WheelFixed>()
            ->Subscribe([this] {
                heard.emplace_back("WheelFixed");
                fixedAt = engine.time.time();
            })
            .Release();
        E::Receive<E::ReachedDoor>()
            ->Subscribe([this] { heard.emplace_back("ReachedDoor"); })
            .Release();
    }
    // A tool that is set but not active in the hierarchy counts as none, so waiting on this waits
    // until the tool is really out.
    const game::Equipment* Held() const {
        const game::Equipment* tool = gm->player->toolsHolder->activeTool.get();
        return tool && tool->gameObject().activeInHierarchy() ? tool : nullptr;
    }
    // Where a world point shows in a picture; empty when off it.
    std::optional<std::pair<int, int>> PixelOf(const Pixels& p, Vector3 world) {
        engine::Camera& camera = *engine::Camera::main(engine);
        const Vector3 at = camera.WorldToScreenPoint(world);
        // Camera pixels to picture pixels: with a camera 1080 wide and a picture 540 wide the
        // scale is 0.5, and x = 600 lands on 300. The one factor serves both axes, so the two must
        // share an aspect ratio.
        const float scale = p.width / static_cast<float>(camera.pixelWidth());
        const int x = static_cast<int>(at.x * scale);
        const int y = static_cast<int>(at.y * scale);
        // The depth test is needed because a point behind the eye can still project to an x and y
        // inside the frame.
        if (at.z <= camera.nearClipPlane || x <= 0 || y <= 0 || x >= p.width || y >= p.height)
            return std::nullopt;
        return std::make_pair(x, y);
    }
};

}  // namespace

TEST_F(WheelClampTour, TheTorchCutsTheClampOffAndThePlayerGoesOnToTheDoor) {
    Boot(kWidth, kHeight);
    // A skip or fatal failure inside Boot only returns from Boot, so the test has to stop itself.
    if (IsSkipped() || HasFatalFailure())
        return;
    Listen();
    // Not named again below: it plays while the engine is stepped, so it must live until the test
    // ends.
    tools::Autoplayer player(engine);
    game::LevelCars m = gm->cars->GetMission(0);
    // With the wheel as the only step set, nothing but the clamp stands between the start and the
    // door.
    m.wheelFixStep = game::WheelFixStep::WheelBoot;
    m.breakInStep = game::BreakInStepType::None;
    m.openLidStep = game::OpenLidStepType::None;
    m.IgnitionStep = game::IgnitionStepType::None;
    m.puzzleBoxPrefab = engine.templates.Find("SeatBoxEmpty");
    Stage(m);

    game::Car& car = *gm->targetCar;
    ASSERT_TRUE(car.wheelBoot);
    game::WheelBoot& boot = *car.wheelBoot;
    EXPECT_TRUE(boot.gameObject().activeSelf());
    EXPECT_TRUE(boot.markerObj->activeSelf());
    Steps(2);  // setting off for the wheel
    Take("0-setting-off");
    ASSERT_TRUE(StepUntil([&] { return Held() && Held()->type == ToolType::Blowtorch; }, 600));
    // The wait above has just checked the type, which is what makes this cast valid.
    const auto* torch = static_cast<const game::Blowtorch*>(Held());
    EXPECT_EQ(heard.front(), "ReachedWheel");

    // Switched on: its start counts the cut from the whole torch time.
    ASSERT_TRUE(StepUntil([&] { return torch->timer == torch->torchTime; }, 5));
    // The torch glides onto the clamp; the clamp, lit in yellow, fills the middle of the view
    // (its arm reaches back along the car, clear of the torch).
    ASSERT_TRUE(StepUntil([&] { return torch->timer < torch->torchTime - 0.3f; }, 120));
    {
        const Pixels p = Take("1-torch-on-clamp", 0.2f);
        const auto at = PixelOf(p, boot.col->bounds().center() + Vector3(0, 0, -0.25f));
        ASSERT_TRUE(at) << "the clamp is off screen";
        const engine::Color c = p.Mean(at->first, at->second, 2);
        // Yellow is strong in red and weak in blue, while grey has them equal: red 0.6 over blue
        // 0.3 passes, 0.6 over 0.5 does not.
        EXPECT_GT(c.r, c.b + 0.15f) << "no yellow clamp where it should be";
    }
    // The timer counts down from torchTime, so below 1 the cut is nearly through.
    ASSERT_TRUE(StepUntil([&] { return torch->timer < 1; }, 60 * 5));
    const Vector3 spotScale = boot.burnSpotVFX->transform().localScale();
    EXPECT_GT(spotScale.x, 2);  // grown with the cut
    EXPECT_TRUE(torch->sparkVFX->isPlaying());
    Take("2-cutting", 0.2f);

    ASSERT_TRUE(StepUntil([&] { return torch->torchingDone; }, 120));
    Steps(45);  // the clamp springs off the tyre
    EXPECT_FALSE(boot.markerObj->activeSelf());
    EXPECT_FALSE(boot.col->enabled());
    Take("3-clamp-off", 0.2f);

    ASSERT_TRUE(StepUntil([&] { return fixedAt.has_value(); }, 120));
    // Both times are game time, so a slow machine does not widen the gap. The tolerance leaves
    // room for one step of 1/60 s, about 0.017.
    EXPECT_NEAR(*fixedAt - *cutAt, 1.5f, 0.02f);
    ASSERT_TRUE(StepUntil([&] { return !boot.gameObject().activeSelf(); }, 60 * 4));
    const auto atDoor = [&] {
        return std::find(heard.begin(), heard.end(), "ReachedDoor") != heard.end();
    };
    ASSERT_TRUE(StepUntil(atDoor, 600));
    const std::vector<std::string> order = {"ReachedWheel", "FinishBlowtorchOB", "ShowMessage",
                                            "WheelFixed", "ReachedDoor"};
    // Only the first five are compared: messages after the door do not matter, but an extra one
    // before it shifts the list and fails.
    std::vector<std::string> wheel(heard.begin(), heard.begin() + 5);
    EXPECT_EQ(wheel, order);
}

// The whole game headless: the autoplay run frees the clamp, beats the door and wins, and the
// wheel's phase is reported with the mission's level.
TEST(WheelClampAutoplay, AClampedMissionIsWonWithTheWheelFreedFirst) {
    engine::Engine::Options o;
    o.seed = 11;
    engine::Engine engine{std::move(o)};
    content::GameContent data;
    engine::HeadlessPlatform platform{1.0f / 60};
    // These flags are static and outlive this engine, so their values are kept here and put back
    // after the run.
    const bool showHome = game::GameManager::showHome;
    const bool showVIP = game::MissionBriefController::showVIP;
    game::GameManager::showHome = true;
    game::MissionBriefController::showVIP = false;
    content::Install(engine, data, content::DefaultDataDir());
    engine.input.SetScreenSize(540, 960);
    game::LevelCars m = data.groupA.GetMission(0);
    m.wheelFixStep = game::WheelFixStep::WheelBoot;
    m.breakInStep = game::BreakInStepType::breakWindow;
    m.openLidStep = game::OpenLidStepType::None;
    m.IgnitionStep = game::IgnitionStepType::None;
    m.puzzleBoxPrefab = engine.templates.Find("SeatBoxEmpty");
    // Every level in both groups becomes the clamped mission, so the run meets it whichever group
    // it draws from.
    data.groupA.carLevels = {m, m};
    data.groupB.carLevels = {m, m};

    std::vector<std::string> heard;
    std::vector<engine::Connection> subscriptions;
    struct Listener final : engine::FrameSystem {
        std::function<void()> each;
        void AfterUpdate() override { each(); }
    } listener;
    // Runs after each update, because the events may not be initialized until the game has
    // started. It subscribes again once the first connection is lost; that one stands for all
    // three, as they are made together.
    listener.each = [&] {
        using E = GameEvents;
        if (!E::IsInitialized() || (!subscriptions.empty() && subscriptions.front().Connected()))
            return;
        subscriptions.clear();
        subscriptions.push_back(
            E::Receive<E::WheelFixed>()->Subscribe([&] { heard.emplace_back("WheelFixed"); }));
        subscriptions.push_back(
            E::Receive<E::ReachedDoor>()->Subscribe([&] { heard.emplace_back("ReachedDoor"); }));
        subscriptions.push_back(
            E::Receive<E::DoorOpened>()->Subscribe([&] { heard.emplace_back("DoorOpened"); }));
    };
    engine.AddSystem(listener);

    engine.scenes.LoadSceneImmediate(content::kStartupScene);
    tools::AutoplayRun::Options options;
    options.missions = 1;
    // 7200 frames, which at 1/60 s each is two minutes of game time.
    options.frameLimit = 60 * 120;
    std::ostringstream out;
    std::ostringstream err;
    const int status = tools::AutoplayRun(engine, platform, options).Run(out, err);
    subscriptions.clear();
    // The listener is destroyed before the engine, being declared later, so it must be taken out
    // first.
    engine.RemoveSystem(listener);
    GameEvents::Dispose();
    game::GameManager::showHome = showHome;
    game::MissionBriefController::showVIP = showVIP;

    // Asserted only after the clean-up, since a failed ASSERT returns at once and would leave the
    // static flags changed for later tests.
    ASSERT_EQ(status, 0) << err.str();
    EXPECT_NE(out.str().find("breakIn=breakWindow lid=None ignition=None result=won"),
              std::string::npos)
        << out.str();
    const std::vector<std::string> order = {"WheelFixed", "ReachedDoor", "DoorOpened"};
    // The whole list is compared, so a message heard twice fails as well as one missing.
    EXPECT_EQ(heard, order);
}
