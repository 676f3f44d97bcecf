#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/OffscreenTour.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PrefKeys.h"
#include "game/flow/GameManager.h"
#include "game/meta/FadeController.h"
#include "game/meta/HomeView.h"
#include "game/meta/HomeViewController.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/MissionBriefView.h"

namespace fs = std::filesystem;

using game::GameEvents;

namespace {

// A later launch at the garage home after a won mission: the start button reloads the game
// scene for the next mission. Pictures of the change are kept under the temporary folder.
class GarageToBrief : public OffscreenTour {
protected:
    GarageToBrief() : OffscreenTour("joyride-garage-to-brief") {}

    void BeforeStart() override {
        game::WritePref(engine.prefs(), game::PrefKeys::missionStartOB, 1);
        game::WritePref(engine.prefs(), game::PrefKeys::slimJimOpenOB, 1);
    }
    void TearDown() override {
        game::GameManager::showHome = true;
        OffscreenTour::TearDown();
    }
    game::GameManager* Manager() { return engine.scenes.FindObjectOfType<game::GameManager>(); }
};

}  // namespace

// From the tap to the brief over the next street, every picture shows something: the door rolls
// down over the garage and up again on the street, where a black screen used to wait.
TEST_F(GarageToBrief, TheRollerDoorCoversTheReloadNeverABlackScreen) {
    Boot(540, 960);
    if (IsSkipped())
        return;
    GameEvents::Publish(GameEvents::SetStreetView{});
    GameEvents::Publish(GameEvents::ShowHomeView{});
    Frames(20);
    game::HomeView& home = *gm->homeViewController->view;
    ASSERT_TRUE(home.bg->activeSelf());
    home.startBtn->Click();
    bool briefShown = false;
    int after = 0;
    for (int frame = 0; frame < 400 && after < 60; ++frame) {
        Frame();
        if (frame % 6 == 0) {
            const Pixels p = Picture("change-" + std::to_string(frame));
            EXPECT_GT(p.Brightness(), 0.1f) << "frame " << frame << " is black";
        }
        game::GameManager* now = Manager();
        if (now && now != gm && now->missionBriefController && now->missionBriefController->view &&
            now->missionBriefController->view->bg &&
            now->missionBriefController->view->bg->activeInHierarchy())
            briefShown = true;
        if (briefShown)
            ++after;
    }
    ASSERT_TRUE(briefShown) << "the next mission's brief never opened";
    // A second after the brief came, the door is up and the street is in sight.
    const Pixels brief = Picture("brief");
    EXPECT_GT(brief.Brightness(), 0.1f);
    const auto* fade = engine.scenes.FindObjectOfType<game::FadeController>();
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(fade->anim);
    const engine::Transform* door = fade->anim->transform().Find("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_GT(engine::RectTransform::Of(door->gameObject())->GetWorldCorners()[0].y, 960);
    // Up, it is not drawn at all.
    EXPECT_FALSE(door->gameObject().activeSelf());
}
