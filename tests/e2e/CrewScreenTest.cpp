/*
 * Opens the crew menu from the garage home and judges it by rendered pictures as well as by the
 * state of its view. The fixture writes the day into the prefs before booting, and the tests then
 * publish the events that lead to the home screen and let frames pass until it has settled. One
 * test projects the crew figures onto a tall screen to see that none is cut off at the sides. The
 * other compares pictures from before and after two hires, which are paid through a scripted video
 * service that the fixture owns and unhooks again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/OffscreenTour.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/meta/CrewController.h"
#include "game/meta/CrewMember.h"
#include "game/meta/CrewView.h"
#include "game/meta/HomeView.h"
#include "game/meta/HomeViewController.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ScriptedRewardedVideo.h"

namespace fs = std::filesystem;

using game::GameEvents;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Dark, with blue at least as strong as red and green. A colour of 0.08, 0.09, 0.14 adds up to
// 0.31 and passes; 0.2, 0.15, 0.25 adds up to 0.6 and does not. Ties are allowed, so plain black
// passes too.
bool IsSilhouette(engine::Color c) {
    return c.b >= c.r && c.b >= c.g && c.r + c.g + c.b < 0.45f;
}

// The crew menu opened from the garage home on the second day, its figures behind the bay, and
// two hires paid by scripted videos. Pictures are kept under the temporary folder for a look.
class CrewScreen : public OffscreenTour {
protected:
    CrewScreen() : OffscreenTour("joyride-crew") {}

    game::ScriptedRewardedVideo video;
    // A member and not a constant, so that a derived fixture can change it in its constructor,
    // before SetUp boots with it.
    int height = kHeight;

    void SetUp() override {
        // Has to come before Boot, so that the game finds the second day when it starts.
        game::WritePref(engine.prefs(), game::PrefKeys::CurrentDay, 2);
        Boot(kWidth, height);
    }
    void TearDown() override {
        // The initializer was given a pointer to this fixture's video, so it must let go before
        // the member is destroyed. There may be no initializer at all, for instance when the game
        // did not boot.
        if (game::SDKInitializer* front = game::SDKInitializer::Instance())
            front->SetRewardedVideoService(nullptr);
        OffscreenTour::TearDown();
    }

    // Where the figure's chest is drawn, in pixels from the bottom-left.
    engine::Vector2 Chest(const game::CrewMember& member) {
        // Takes the point 1.2 units above the figure's origin. A point behind the camera would
        // give a meaningless position, hence the depth check.
        const engine::Camera* camera = engine::Camera::main(engine);
        const engine::Vector3 at =
            camera->WorldToScreenPoint(member.transform().position() + engine::Vector3(0, 1.2f, 0));
        EXPECT_GT(at.z, 0) << member.gameObject().name();
        return {at.x, at.y};
    }
    // The hire button's parent serves as the card, and the point at 0 across and 1 up is its top
    // left corner.
    float CardTop(const game::CrewView& view) {
        return Inside(*view.hireCrewBtn->gameObject().parent(), 0, 1).y;
    }
};

// The same on a tall phone (9:19.5).
class CrewOnATallScreen : public CrewScreen {
protected:
    // 540 * 19.5 / 9 = 1170.
    CrewOnATallScreen() { height = 1170; }
};

}  // namespace

// On the garage home of a tall phone every crew figure stands wholly on the screen, from its
// outermost corner to the other: the view keeps the width it has on a 9:16 screen.
TEST_F(CrewOnATallScreen, EveryFigureWhollyOnTheHomeScreen) {
    if (!Ready())
        return;
    GameEvents::Publish(GameEvents::MovePlayerToGarage{});
    GameEvents::Publish(GameEvents::ShowHomeView{});
    Frames(150);
    Picture("home-tall");
    const engine::Camera* camera = engine::Camera::main(engine);
    ASSERT_NE(camera, nullptr);
    // Makes sure that the tall size really took effect; at 960 the test would pass without showing
    // anything about tall phones.
    ASSERT_EQ(camera->pixelHeight(), 1170);
    const game::CrewView* view = engine.scenes.FindObjectOfType<game::CrewView>();
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->members.size(), 4u);
    for (const auto& member : view->members) {
        SCOPED_TRACE(member->gameObject().name());
        std::vector<engine::MeshRenderer*> parts;
        member->gameObject().GetComponentsInChildren(parts);
        ASSERT_FALSE(parts.empty());
        for (const engine::MeshRenderer* part : parts) {
            const engine::Mesh* mesh = part->mesh();
            ASSERT_NE(mesh, nullptr);
            const engine::Transform& t = part->transform();
            // Each vertex is projected, since a figure's origin can be in view while an arm is cut
            // off. Only the sides are compared with the screen, not the top and bottom.
            for (const engine::Vector3& p : mesh->positions) {
                const engine::Vector3 screen = camera->WorldToScreenPoint(t.TransformPoint(p));
                EXPECT_GT(screen.z, 0);
                EXPECT_GE(screen.x, 0) << part->gameObject().name();
                EXPECT_LE(screen.x, kWidth) << part->gameObject().name();
            }
        }
    }
}

TEST_F(CrewScreen, LockedSilhouettesOverTheCardThenTwoHiresInColour) {
    if (!Ready())
        return;
    GameEvents::Publish(GameEvents::MovePlayerToGarage{});
    GameEvents::Publish(GameEvents::ShowHomeView{});
    Frames(150);
    game::HomeView& home = *gm->homeViewController->view;
    ASSERT_TRUE(home.crewBtn->interactable());
    home.crewBtn->Click();
    Frames(30);

    const game::CrewView& view = *engine.scenes.FindObjectOfType<game::CrewView>();
    ASSERT_TRUE(view.IsShown());
    ASSERT_GE(view.members.size(), 4u);
    const Pixels locked = Picture("crew-locked");
    ASSERT_EQ(locked.width, kWidth);
    EXPECT_EQ(view.bonusTxt->text, "1X Cash");
    const engine::Color go = locked.Mean(Inside(view.hireCrewBtn->gameObject(), 0.5f, 0.15f));
    EXPECT_TRUE(IsGreen(go)) << go.r << " " << go.g << " " << go.b;
    for (const auto& member : view.members) {
        const engine::Vector2 chest = Chest(*member);
        SCOPED_TRACE(member->gameObject().name());
        // In sight: on the screen and above the menu's card.
        EXPECT_GT(chest.x, 10);
        EXPECT_LT(chest.x, kWidth - 10);
        // Heights count from the bottom, so the chest has to lie over the card's top edge and
        // under 960 - 200 = 760.
        EXPECT_GT(chest.y, CardTop(view) + 10);
        EXPECT_LT(chest.y, kHeight - 200);
        const engine::Color c = locked.Mean(chest, 2);
        EXPECT_TRUE(IsSilhouette(c)) << c.r << " " << c.g << " " << c.b;
    }

    // Put in place before the first click, so that the hires below ask this service for their
    // video and Finish can end it.
    game::SDKInitializer::Instance()->SetRewardedVideoService(&video);
    // Frames pass after the click so that the video can be asked for, and again after its end so
    // that the hire reaches the screen.
    for (int hire = 0; hire < 2; ++hire) {
        view.hireCrewBtn->Click();
        Frames(5);
        video.Finish();
        Frames(20);
    }
    const Pixels hired = Picture("crew-hired");
    EXPECT_EQ(view.bonusTxt->text, "1.4X Cash");
    // After the second hire the day's offer is used up: the button gives way to the notice for day
    // 3.
    EXPECT_FALSE(view.hireCrewBtn->gameObject().activeSelf());
    EXPECT_TRUE(view.nextDayImg->activeInHierarchy());
    EXPECT_EQ(view.dayTxt->text, "Available day 3");
    int coloured = 0;
    for (const auto& member : view.members) {
        // Both pictures are read at the same chest position, worked out after the hires, so the
        // camera and figures must not have moved between them.
        const engine::Color before = locked.Mean(Chest(*member), 2);
        const engine::Color now = hired.Mean(Chest(*member), 2);
        SCOPED_TRACE(member->gameObject().name());
        if (member->isUnlocked) {
            ++coloured;
            EXPECT_FALSE(IsSilhouette(now)) << now.r << " " << now.g << " " << now.b;
        } else {
            // A figure not hired has to keep its brightness, so a hire that lit up the whole crew
            // would fail here.
            EXPECT_NEAR(now.r + now.g + now.b, before.r + before.g + before.b, 0.05f);
        }
    }
    // Without this count the loop would also pass if no figure had been unlocked.
    EXPECT_EQ(coloured, 2);

    // Back home: the menu goes and the home's dock returns.
    Frames(200);
    view.backBtn->Click();
    Frames(10);
    EXPECT_FALSE(view.IsShown());
    EXPECT_TRUE(home.bg->activeSelf());
    Picture("crew-back-home");
}
