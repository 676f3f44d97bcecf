#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/OffscreenTour.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/heist/Car.h"
#include "game/meta/CarCollectionController.h"
#include "game/meta/CarCollectionView.h"
#include "game/meta/ColorBtn.h"
#include "game/meta/HomeView.h"
#include "game/meta/HomeViewController.h"

namespace fs = std::filesystem;

using game::GameEvents;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The showroom opened from the garage home with the first mission's car collected in its
// colour, browsed through every model and left again. Pictures are kept under the temporary
// folder for a look.
class CollectionScreen : public OffscreenTour {
protected:
    CollectionScreen() : OffscreenTour("joyride-collection") {}

    game::CarCollectionController* collection = nullptr;

    void SetUp() override {
        // A later launch: the game opens on the garage home (the hints' keys were written by
        // the first).
        game::WritePref(engine.prefs(), game::PrefKeys::slimJimOpenOB, 0);
        game::WritePref(engine.prefs(), game::PrefKeys::missionStartOB, 1);
        Boot(kWidth, kHeight);
        if (IsSkipped() || HasFatalFailure())
            return;
        collection = engine.scenes.FindObjectOfType<game::CarCollectionController>();
        ASSERT_NE(collection, nullptr);
    }

    // Where the middle of the model on the stage shows, in pixels.
    engine::Vector2 CarOnScreen() const {
        const engine::Vector3 middle =
            collection->view->carHolder->position() + engine::Vector3(0, 0.6f, 0);
        const engine::Vector3 p = collection->CarCam->WorldToScreenPoint(middle);
        return {p.x, p.y};
    }
};

void ExpectOnScreen(const engine::GameObject& go) {
    const auto corners = engine::RectTransform::Of(go)->GetWorldCorners();
    EXPECT_GE(corners[0].x, 0) << go.name();
    EXPECT_GE(corners[0].y, 0) << go.name();
    EXPECT_LE(corners[2].x, kWidth) << go.name();
    EXPECT_LE(corners[2].y, kHeight) << go.name();
}

float Distance(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

TEST_F(CollectionScreen, BrowsesTheShowroomFromTheHomeAndBack) {
    if (!Ready())
        return;
    Frames(150);
    game::HomeView& home = *gm->homeViewController->view;
    ASSERT_TRUE(home.bg->activeSelf());

    // The mission car's colour is collected when its cash panel opens: the CARS badge shows.
    game::Car& stolen = *gm->targetCar;
    stolen.UnlockCarColor();
    EXPECT_TRUE(home.collectionBadgeObg->activeSelf());
    const std::string stolenName = stolen.carDetails.CarInfoName;
    const engine::Color stolenPaint =
        stolen.carColors[static_cast<std::size_t>(stolen.colorToUnlock)];

    home.collectionBtn->Click();
    EXPECT_FALSE(home.collectionBadgeObg->activeSelf());
    EXPECT_FALSE(home.bg->activeSelf());
    Frames(90);
    game::CarCollectionView& view = *collection->view;
    ASSERT_TRUE(view.holder->activeSelf());
    ASSERT_TRUE(collection->CarCam->enabled());
    for (const auto* control : {view.leftBtn.get(), view.rightBtn.get(), view.backBtn.get()})
        ExpectOnScreen(control->gameObject());

    const std::size_t models = collection->unlockedCars.size();
    ASSERT_EQ(models, 3u);
    bool sawStolen = false;
    for (std::size_t i = 0; i < models; ++i) {
        const game::Car& car = *collection->unlockedCars[i];
        const std::string name = car.carDetails.CarInfoName;
        EXPECT_EQ(view.carNameTxt->text, name);
        // Turned side-on, so the middle of the body faces the camera.
        view.carHolder->SetLocalEulerAngles({0, 90, 0});
        Frames(1);
        const Pixels shot = Picture("collection_" + std::to_string(i));
        ASSERT_EQ(shot.width, kWidth);
        ExpectOnScreen(view.colorBtnsHolder->gameObject());
        const engine::Color middle = shot.Mean(CarOnScreen(), 6);
        if (name == stolenName) {
            sawStolen = true;
            // Painted and lit: near the paint's hue, far from the silhouette's near-black.
            EXPECT_LT(Distance(middle, stolenPaint), 0.9f)
                << middle.r << " " << middle.g << " " << middle.b;
            EXPECT_GT(middle.r + middle.g + middle.b, 0.2f);
        } else {
            EXPECT_LT(middle.r + middle.g + middle.b, 0.25f)
                << name << ": " << middle.r << " " << middle.g << " " << middle.b;
        }
        // Every colour has its button on the screen; only the collected one without a lock.
        for (const auto& child : view.colorBtnsHolder->gameObject().children()) {
            if (child->isDestroyed())
                continue;
            ExpectOnScreen(*child);
            const game::ColorBtn& button = *child->GetComponent<game::ColorBtn>();
            EXPECT_EQ(button.btn->interactable(), !button.lockImg->activeSelf());
        }
        view.rightBtn->Click();
        Frames(2);
    }
    EXPECT_TRUE(sawStolen);

    view.backBtn->Click();
    Frames(90);
    EXPECT_FALSE(view.holder->activeSelf());
    EXPECT_FALSE(collection->CarCam->enabled());
    EXPECT_TRUE(home.bg->activeSelf());
    const Pixels back = Picture("collection_home");
    ASSERT_EQ(back.width, kWidth);
    ExpectOnScreen(home.collectionBtn->gameObject());
}
