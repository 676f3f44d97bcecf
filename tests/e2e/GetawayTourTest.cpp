#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/OffscreenTour.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/getaway/CityBlock.h"
#include "game/getaway/OutroManager.h"
#include "game/getaway/WheelRotator.h"
#include "game/heist/Car.h"
#include "game/meta/LevelCompleteController.h"
#include "game/meta/LevelCompleteView.h"
#include "tools/autoplay/Finger.h"

namespace fs = std::filesystem;

using engine::Vector3;
using game::GameEvents;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A mission won offscreen and its getaway filmed: revving, the burnout, each driving shot and
// the roll into the garage. The pictures stay under a /tmp/joyride-getaway-XXXXXX/ folder of the
// run for a look; the checks say that each shot is filmed by its camera and shows the car where
// that camera sees it.
class GetawayTour : public FingerTour {
protected:
    GetawayTour() : FingerTour("joyride-getaway") {}

    // The shot through `camera` with `subject` in it (the car's body unless named), where the
    // camera projects it.
    void Film(const std::string& name, const engine::Handle<engine::Camera>& camera,
              const game::Car& car, const engine::Transform* subject = nullptr) {
        ASSERT_TRUE(camera && camera->isActiveAndEnabled()) << name;
        const fs::path png = Shot(name);
        ASSERT_EQ(window->screenshotError(), "") << name;
        const Pixels p = LoadPixels(png);
        ASSERT_EQ(p.width, kWidth) << name;
        EXPECT_GT(p.DistinctCells(), 10) << name << " is blank";

        const auto* body =
            car.transform().GetChild(0).GetChild(0).GetComponent<engine::MeshRenderer>();
        ASSERT_NE(body, nullptr);
        const Vector3 at =
            camera->WorldToScreenPoint(subject ? subject->position() : body->bounds().center());
        const float scale = static_cast<float>(p.width) / static_cast<float>(camera->pixelWidth());
        const float x = at.x * scale, y = at.y * scale;
        EXPECT_GT(at.z, 0) << name << ": the car is behind the camera";
        EXPECT_TRUE(x > 0 && y > 0 && x < static_cast<float>(p.width) &&
                    y < static_cast<float>(p.height))
            << name << ": the car is off screen at " << x << ", " << y;
    }
};

}  // namespace

TEST_F(GetawayTour, RevBurnoutDrivingShotsAndTheGarage) {
    Boot(kWidth, kHeight);
    if (IsSkipped())
        return;
    ASSERT_TRUE(gm->targetCar);
    game::Car& car = *gm->targetCar;
    game::OutroManager& outro = *gm->outroManager;
    const game::OutroReferences& refs = car.outroReferences;

    // As the start of a mission from the start screen leaves it: the player is in the street.
    gm->playerInGarage = false;
    GameEvents::Publish(GameEvents::GameOver{true});
    // The engine starts under its banner, still in the street.
    Steps(30);
    ASSERT_TRUE(gm->engineStartView->activeInHierarchy());
    Film("0-engine-start", engine::Camera::main(engine), car);
    int frames = 30;
    while (!outro.gameObject().activeInHierarchy() && frames < 200) {
        Step();
        ++frames;
    }
    // A second and a half after the win.
    EXPECT_NEAR(frames, 90, 2);
    // The street went with the banner; the car came along to the getaway's start.
    EXPECT_FALSE(gm->engineStartView->activeSelf());
    EXPECT_FALSE(gm->lvlRefs->gameObject().activeSelf());
    EXPECT_TRUE(car.gameObject().activeInHierarchy());
    EXPECT_EQ(car.transform().parent(), outro.outroStartPos.get());
    Steps(20);
    Film("1-idle", refs.overheadCamera, car);

    finger.Press(finger.screenSize() * 0.5f);
    ASSERT_TRUE(StepUntil([&] { return outro.currentValue >= 0.9f; }, 200));
    Film("2-rev", refs.overheadCamera, car);
    finger.Release();
    ASSERT_TRUE(StepUntil([&] { return outro.finished; }, 10));

    Steps(50);
    Film("3-burnout", refs.wheelCamera, car, &refs.wheelRL->transform());
    const float startZ = car.transform().position().z;
    Steps(80);  // 2.2 s after the launch
    Film("4-side", refs.sideCamera, car);
    Steps(120);
    Film("5-back", refs.backCamera, car);
    Steps(120);
    Film("6-front", refs.frontCamera, car);
    // Round again: the street has leapt ahead of the car and still lines the road.
    Steps(6 * 60 * 3 - 240);
    Film("7-side-later", refs.sideCamera, car);
    EXPECT_GT(car.transform().position().z - startZ, 200);
    // Every block has kept up: the street still runs from behind the car to far ahead of it.
    std::vector<game::CityBlock*> blocks;
    outro.gameObject().GetComponentsInChildren(blocks);
    ASSERT_EQ(blocks.size(), 10u);
    for (const game::CityBlock* block : blocks) {
        const float ahead = block->transform().position().z - car.transform().position().z;
        EXPECT_GT(ahead, -180) << block->gameObject().name();
        EXPECT_LT(ahead, 260) << block->gameObject().name();
    }

    // Collecting the reward closes the cash panel: into the garage.
    const game::LevelCompleteView& view = *gm->levelCompleteController->view;
    ASSERT_TRUE(view.view1Data.bg->activeInHierarchy());
    const std::optional<engine::Vector2> collect = finger.TapPointOf(*view.view1Data.nextBtn);
    ASSERT_TRUE(collect);
    finger.Press(*collect);
    Step();
    finger.Release();
    ASSERT_TRUE(StepUntil([&] { return refs.garageCam->enabled(); }, 300));
    Steps(30);
    Film("8-garage-rolling", refs.garageCam, car);
    Steps(180);
    ASSERT_TRUE(view.view2Data.bg->activeInHierarchy());
    Film("9-garage-parked", refs.garageCam, car);
    EXPECT_LT(glm::distance(car.transform().position(), outro.garageEndPos->position()), 0.5f);

    // Leaving the progress panel walks the player to the garage home, where the car now stands.
    const std::optional<engine::Vector2> next = finger.TapPointOf(*view.view2Data.nextBtn);
    ASSERT_TRUE(next);
    finger.Press(*next);
    Step();
    finger.Release();
    Steps(90);
    EXPECT_FALSE(refs.garageCam->enabled());
    EXPECT_FALSE(outro.garageCharacters->activeSelf());
    Film("10-garage-home", engine::Camera::main(engine), car);
}
