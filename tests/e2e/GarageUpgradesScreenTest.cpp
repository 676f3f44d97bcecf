/*
 * Drives the garage upgrade menu by clicking its real buttons, then checks the outcome in view
 * state, projected positions and the pixels of saved pictures. Both tests start by opening the
 * menu from the home screen, which needs a booted game. The first follows one purchase through the
 * camera's flight out and back, down to the wallet and the stored level. The second buys nothing
 * and puts the camera at each step's pose itself, to check the framing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "common/OffscreenTour.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/heist/PlayerController.h"
#include "game/meta/GarageUpgrades.h"
#include "game/meta/HomeView.h"
#include "game/meta/HomeViewController.h"
#include "game/meta/UpgradesController.h"
#include "game/meta/UpgradesView.h"

namespace fs = std::filesystem;

using game::GameEvents;
using game::GarageUpgradeType;

namespace {

// Used both to boot the window and as the limits of the checks, so a screen position can serve as
// a picture position without scaling.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The garage upgrade menu opened from the home screen's garage button with 300 in cash, a decor
// step bought and its camera flight, offscreen at the default window size. The pictures are kept
// under the temporary folder for a look.
class GarageUpgradesScreen : public OffscreenTour {
protected:
    GarageUpgradesScreen() : OffscreenTour("joyride-upgrades") {}

    void SetUp() override { Boot(kWidth, kHeight); }
    // The 300 covers decor at 100 and furniture at 250 but not tools at 400, which gives the test
    // both an enabled and a greyed button. The later balance check of 200 also relies on the
    // wallet being empty before this.
    void OpenFromHome() {
        GameEvents::Publish(GameEvents::AddToWallet{std::int64_t{300}, std::nullopt});
        gm->player->SetPlayerTransform(*gm->garageHomeCam);
        GameEvents::Publish(GameEvents::ShowHomeView{});
        GameEvents::Publish(GameEvents::ShowTopView{});
        Frames(10);
        gm->homeViewController->view->garageBtn->Click();
        Frames(45);
    }
};

// Takes corner 0 as the lowest x and y and corner 2 as the highest, so these two bound the whole
// rectangle. The checks don't abort, so one run names every control that sticks out.
void ExpectOnScreen(const engine::GameObject& go) {
    const auto corners = engine::RectTransform::Of(go)->GetWorldCorners();
    EXPECT_GE(corners[0].x, 0) << go.name();
    EXPECT_GE(corners[0].y, 0) << go.name();
    EXPECT_LE(corners[2].x, kWidth) << go.name();
    EXPECT_LE(corners[2].y, kHeight) << go.name();
}

}  // namespace

TEST_F(GarageUpgradesScreen, MenuCardsAndTheCameraFlightToABoughtStep) {
    if (!Ready())
        return;
    OpenFromHome();
    const game::UpgradesController& controller = *gm->UpgradesController;
    const game::UpgradesView& view = *controller.view;
    ASSERT_TRUE(view.IsShown());
    EXPECT_FALSE(gm->homeViewController->view->bg->activeSelf());
    EXPECT_FALSE(view.garageRoof->activeSelf());
    EXPECT_TRUE(gm->homeViewController->view->garageBadgeObj->activeSelf());

    const Pixels menu = Picture("upgrades_menu");
    ASSERT_EQ(menu.width, kWidth);
    const engine::GameObject& decor = view.upgradeDecorButton->gameObject();
    const engine::GameObject& tools = view.upgradeToolsButton->gameObject();
    const engine::GameObject* controls[] = {&decor, &view.upgradeFurnitureButton->gameObject(),
                                            &tools, &view.backBtn->gameObject()};
    for (const engine::GameObject* go : controls)
        ExpectOnScreen(*go);
    EXPECT_EQ(view.decorPriceText->text, "100");
    EXPECT_EQ(view.furniturePriceText->text, "250");
    EXPECT_EQ(view.toolsPriceText->text, "400");
    // Decor is affordable and shows its colour; tools (400) is greyed out.
    const engine::Color on = menu.Mean(Inside(decor, 0.08f, 0.5f), 2);
    // Sampled at the same relative spot as decor, so the two colours compare like with like.
    const engine::Color off = menu.Mean(Inside(tools, 0.08f, 0.5f), 2);
    // Red and blue must each beat green by 0.15; a greyed button, with its channels nearly equal,
    // would fail here.
    EXPECT_GT(on.r, on.g + 0.15f) << on.r << " " << on.g << " " << on.b;
    EXPECT_GT(on.b, on.g + 0.15f) << on.r << " " << on.g << " " << on.b;
    // Tools' own blue would top 0.7; greyed it stays dark.
    EXPECT_LT(std::fmax(off.r, std::fmax(off.g, off.b)), 0.45f)
        << off.r << " " << off.g << " " << off.b;
    EXPECT_FALSE(view.upgradeToolsButton->interactable());

    // Buy the first decor step: the menu steps aside and the camera flies to the new poster.
    const engine::Camera& camera = *engine::Camera::main(engine);
    // A copy taken before the click, because the flight moves this same camera; the return is
    // measured against it.
    const engine::Vector3 home = camera.transform().position();
    view.upgradeDecorButton->Click();
    EXPECT_FALSE(view.IsShown());
    Frames(100);
    // Index 0 is the next decor step while none has been bought.
    const game::GarageUpgrade& step = gm->garageUpgrades->decorObjects[0];
    EXPECT_LT(glm::distance(camera.transform().position(), step.cameraLerpPoint->position()),
              1e-3f);
    ASSERT_FALSE(step.objectsToActivate.empty());
    const engine::GameObject& poster = *step.objectsToActivate[0];
    EXPECT_TRUE(poster.activeSelf());
    EXPECT_FALSE(step.objectsToDeactivate[0]->activeSelf());
    const Pixels flight = Picture("upgrades_flight");
    ASSERT_EQ(flight.width, kWidth);
    // A point on the print's blue, below and right of the car drawn on it.
    const engine::Vector3 onScreen =
        camera.WorldToScreenPoint(poster.transform().TransformPoint({0.4f, -0.25f, -0.05f}));
    // Checked before x and y are used, since a point behind the camera can still project to
    // plausible screen coordinates.
    ASSERT_GT(onScreen.z, 0);
    // Allows the middle half of the picture: x from 135 to 405 and y from 240 to 720.
    EXPECT_NEAR(onScreen.x, kWidth * 0.5f, kWidth * 0.25f);
    EXPECT_NEAR(onScreen.y, kHeight * 0.5f, kHeight * 0.25f);
    const engine::Color print = flight.Mean(engine::Vector2(onScreen.x, onScreen.y), 3);
    EXPECT_GT(print.b, print.r + 0.1f) << print.r << " " << print.g << " " << print.b;

    // Back where it started, and the menu is back with the next price.
    Frames(100);
    EXPECT_LT(glm::distance(camera.transform().position(), home), 1e-3f);
    EXPECT_TRUE(view.IsShown());
    EXPECT_EQ(view.decorLevelText->text, "LV 2");
    EXPECT_EQ(view.decorPriceText->text, "150");
    // 300 less the 100 paid for the first decor step.
    EXPECT_EQ(gm->wallet.StandardCurrency(), 200);
    // The stored level counts bought steps from zero while the label starts at one, so a stored 1
    // reads "LV 2".
    EXPECT_EQ(game::ReadPref(engine.prefs(), game::UpgradeKey(game::PrefKeys::UpgradeLevel,
                                                              GarageUpgradeType::Decor)),
              1);
    Picture("upgrades_after");

    // Back home: the roof returns.
    view.backBtn->Click();
    Frames(30);
    EXPECT_TRUE(view.garageRoof->activeSelf());
    EXPECT_TRUE(gm->homeViewController->view->bg->activeSelf());
}

// Objects switched on for one step stay on for the following ones, and those a step would hide are
// left alone. That is harmless here because the checks use projected positions, not pixels.
TEST_F(GarageUpgradesScreen, EveryStepsCameraPoseFramesWhatItShows) {
    if (!Ready())
        return;
    OpenFromHome();
    engine::Camera& camera = *engine::Camera::main(engine);
    const game::GarageUpgrades& upgrades = *gm->garageUpgrades;
    for (GarageUpgradeType type : game::kGarageUpgradeTypes) {
        const game::GarageObjects& steps = upgrades.Objects(type);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const std::string name =
                std::string(game::GarageUpgradeTypeName(type)) + std::to_string(i);
            // Names the step in any failure below, including the puff checks, which carry no
            // message of their own.
            SCOPED_TRACE(name);
            const game::GarageUpgrade& step = steps[i];
            for (const auto& go : step.objectsToActivate)
                go->SetActive(true);
            camera.transform().SetPositionAndRotation(step.cameraLerpPoint->position(),
                                                      step.cameraLerpPoint->rotation());
            Frame();
            Picture("step_" + name);
            // What the step shows stands in the middle of the picture, in front of the camera.
            for (const auto& go : step.objectsToActivate) {
                // Viewport coordinates run from 0 to 1 across the picture, so 0.5 give or take 0.3
                // accepts 0.2 to 0.8. It is the object's origin that is tested, not its full
                // extent.
                const engine::Vector3 at = camera.WorldToViewportPoint(go->transform().position());
                EXPECT_GT(at.z, 1.0f) << go->name();
                EXPECT_NEAR(at.x, 0.5f, 0.3f) << go->name();
                EXPECT_NEAR(at.y, 0.5f, 0.3f) << go->name();
            }
            // The effect's spawn point must fall in the same central range, or the puff would play
            // outside the shot.
            const engine::Vector3 puff =
                camera.WorldToViewportPoint(step.vfxSpawnPoint->position());
            EXPECT_NEAR(puff.x, 0.5f, 0.3f);
            EXPECT_NEAR(puff.y, 0.5f, 0.3f);
        }
    }
}
