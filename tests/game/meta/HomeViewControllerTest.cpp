/*
 * Tests the home screen: what it shows on ShowHomeView, when the crew tile opens, how badges
 * follow messages and what the buttons set off. The fixture builds the view by hand in a
 * registered scene and records the messages sent out. A test publishes a message or clicks a
 * button, steps time where a delay is involved, and then looks at active flags, recorded names and
 * the number of scene builds. GameEvents is shared by the controller and the recorder, so Build
 * sets it up before either and TearDown disposes of it.
 */
#include "game/meta/HomeViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/MessageRecorder.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/meta/HomeView.h"
#include "game/meta/MissionBriefController.h"

using namespace game;
using engine::GameObject;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class HomeViewControllerTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    // These point at scene objects and are set again by each Build, so a copy kept across a reload
    // would be stale.
    HomeViewController* home = nullptr;
    HomeView* view = nullptr;
    testutil::MessageRecorder published;
    // One after SetUp; a second build is how a test sees that the scene was reloaded.
    int builds = 0;

    void SetUp() override {
        engine.scenes.registry().Add(1, "Game", [this](engine::Scene& s) { Build(s); });
        engine.scenes.LoadSceneImmediate(1);
        // The controller gets one frame to start up, which is when the loading cover has to go.
        engine.Step(kDt);
    }
    void TearDown() override { GameEvents::Dispose(); }

    void Build(engine::Scene& s) {
        ++builds;
        GameEvents::Init();
        // Build runs again on a reload, so names recorded for the old scene are dropped here.
        published.names.clear();
        published.Record<GameEvents::FadeOut>("FadeOut");
        published.Record<GameEvents::HideTopView>("HideTopView");
        published.Record<GameEvents::StartScreenClosed>("StartScreenClosed");
        published.Record<GameEvents::OpenGarageMenu>("OpenGarageMenu");
        published.Record<GameEvents::OpenCollectionMenu>("OpenCollectionMenu");
        published.Record<GameEvents::OpenCrewMenu>("OpenCrewMenu");

        GameObject& root = s.CreateGameObject("HomeView");
        view = &root.AddComponent<HomeView>();
        view->bg = &s.CreateGameObject("Bg", &root.transform());
        // The buttons sit under bg, so hiding bg takes them along.
        auto button = [&](const char* name) {
            return &s.CreateGameObject(name, &view->bg->transform()).AddComponent<engine::Button>();
        };
        // Unlike the buttons, these hang from the root: hiding bg leaves their own flags as they
        // were.
        auto object = [&](const char* name, bool active) {
            GameObject& go = s.CreateGameObject(name, &root.transform());
            go.SetActive(active);
            return &go;
        };
        view->startBtn = button("Start");
        view->garageBtn = button("Garage");
        view->collectionBtn = button("Collection");
        view->crewBtn = button("Crew");
        // The crew tile starts locked in three places: button off, lock shown, icon hidden.
        // Opening it has to flip all three.
        view->crewBtn->SetInteractable(false);
        view->crewLockObj = object("Lock", true);
        view->crewIconObj = object("CrewIcon", false);
        view->garageBadgeObj = object("GarageBadge", false);
        view->collectionBadgeObg = object("CollectionBadge", false);
        view->crewBadgeObj = object("CrewBadge", false);
        view->garageRoof = object("Roof", true);
        view->loadingScreen = object("Loading", true);
        // Hidden at first, so that finding it active later proves that ShowHomeView turned it on.
        view->bg->SetActive(false);
        GameObject& controllers = s.CreateGameObject("Controllers");
        home = &controllers.AddComponent<HomeViewController>();
        home->view = view;
        home->missionController = &controllers.AddComponent<MissionBriefController>();
    }
    void Step(float seconds) {
        // Half a frame of slack rounds to the nearest whole frame despite float error in the sum:
        // 0.1 s gives 6 frames.
        for (float t = 0; t + kDt / 2 < seconds; t += kDt)
            engine.Step(kDt);
    }
};

}  // namespace

TEST_F(HomeViewControllerTest, StartingTakesTheLoadingCoverAway) {
    EXPECT_FALSE(view->loadingScreen->activeSelf());
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::Loading), 0);
}

TEST_F(HomeViewControllerTest, CrewStaysLockedOnDayOneAndOpensOnDayTwoWithItsBadge) {
    GameEvents::Publish(GameEvents::ShowHomeView{});
    EXPECT_TRUE(view->bg->activeSelf());
    EXPECT_FALSE(view->crewBtn->interactable());
    EXPECT_TRUE(view->crewLockObj->activeSelf());
    EXPECT_FALSE(view->crewIconObj->activeSelf());

    GameEvents::Publish(GameEvents::DayCompleted{1});
    // The badge follows the message itself, even while the tile is still locked.
    EXPECT_TRUE(view->crewBadgeObj->activeSelf());
    // The stored day decides about the lock, so it is written before the home is shown again.
    WritePref(engine.prefs(), PrefKeys::CurrentDay, 2);
    GameEvents::Publish(GameEvents::ShowHomeView{});
    EXPECT_TRUE(view->crewBtn->interactable());
    EXPECT_FALSE(view->crewLockObj->activeSelf());
    EXPECT_TRUE(view->crewIconObj->activeSelf());  // the tile shows its icon again
}

TEST_F(HomeViewControllerTest, BadgesFollowTheirMessages) {
    // The home has not been shown in this test: badges change while bg is still hidden.
    GameEvents::Publish(GameEvents::EnableGarageBadge{});
    GameEvents::Publish(GameEvents::EnableCollectionBadge{});
    EXPECT_TRUE(view->garageBadgeObj->activeSelf());
    EXPECT_TRUE(view->collectionBadgeObg->activeSelf());
    GameEvents::Publish(GameEvents::DisableGarageBadge{});
    EXPECT_FALSE(view->garageBadgeObj->activeSelf());
}

TEST_F(HomeViewControllerTest, StartInTheLoadedSceneFadesThenClosesAfterASecond) {
    GameEvents::Publish(GameEvents::ShowHomeView{});
    view->startBtn->Click();
    EXPECT_FALSE(view->bg->activeSelf());
    EXPECT_EQ(published.names, (std::vector<std::string>{"FadeOut", "HideTopView"}));
    // Just short of the one-second delay; the next step carries the total to 1.05 s.
    Step(0.95f);
    EXPECT_EQ(published.names.size(), 2u);
    Step(0.1f);
    EXPECT_EQ(published.names.back(), "StartScreenClosed");
    EXPECT_EQ(builds, 1);
}

TEST_F(HomeViewControllerTest, StartAfterAWinReloadsTheSceneTwoSecondsAfterTheTap) {
    // This message is what makes the next start reload the scene; without it, as in the test
    // above, the scene stays.
    GameEvents::Publish(GameEvents::SetStreetView{});
    GameEvents::Publish(GameEvents::ShowHomeView{});
    view->startBtn->Click();
    Step(1.95f);
    EXPECT_EQ(builds, 1);
    // Checked before the reload, because Build empties the list. StartScreenClosed must not turn
    // up in the meantime.
    EXPECT_EQ(published.names, (std::vector<std::string>{"FadeOut", "HideTopView"}));
    Step(0.1f);
    EXPECT_EQ(builds, 2);
}

TEST_F(HomeViewControllerTest, EachMenuTileHidesTheHomeClearsItsBadgeAndOpensItsMenu) {
    struct Case {
        engine::Handle<engine::Button> HomeView::*button;
        engine::Handle<GameObject> HomeView::*badge;
        const char* message;
    };
    const Case cases[] = {
        {&HomeView::garageBtn, nullptr, "OpenGarageMenu"},
        {&HomeView::collectionBtn, &HomeView::collectionBadgeObg, "OpenCollectionMenu"},
        {&HomeView::crewBtn, &HomeView::crewBadgeObj, "OpenCrewMenu"},
    };
    // From day 2 the crew tile is open, which the last case needs.
    WritePref(engine.prefs(), PrefKeys::CurrentDay, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        published.names.clear();
        // The previous turn's click hid the home, so each turn shows it again and raises the
        // badges anew.
        GameEvents::Publish(GameEvents::ShowHomeView{});
        GameEvents::Publish(GameEvents::EnableCollectionBadge{});
        GameEvents::Publish(GameEvents::DayCompleted{1});
        (view->*c.button)->Click();
        EXPECT_FALSE(view->bg->activeSelf());
        // Compares the whole list, so a tile that also sent FadeOut or a second menu message would
        // fail.
        EXPECT_EQ(published.names, std::vector<std::string>{c.message});
        if (c.badge) {
            EXPECT_FALSE((view->*c.badge)->activeSelf());
        }
    }
    EXPECT_FALSE(view->garageRoof->activeSelf());
}
