#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/OffscreenTour.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/meta/DaySystemController.h"
#include "game/meta/DaySystemView.h"
#include "game/meta/ExtraCashController.h"
#include "game/meta/ExtraCashView.h"
#include "game/meta/HomeView.h"
#include "game/meta/HomeViewController.h"
#include "game/meta/TopView.h"
#include "game/meta/TopViewController.h"

namespace fs = std::filesystem;

using game::GameEvents;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

void ExpectOnScreen(const engine::GameObject& go) {
    const auto corners = engine::RectTransform::Of(go)->GetWorldCorners();
    EXPECT_GE(corners[0].x, 0) << go.name();
    EXPECT_GE(corners[0].y, 0) << go.name();
    EXPECT_LE(corners[2].x, kWidth) << go.name();
    EXPECT_LE(corners[2].y, kHeight) << go.name();
}

// The day card on the garage home and the briefcase offer after a completed day, in the
// game's scene at the default window size. Pictures are kept under the temporary folder.
class DayScreens : public OffscreenTour {
protected:
    DayScreens() : OffscreenTour("joyride-days") {}

    void SetUp() override { Boot(kWidth, kHeight); }
    // The garage home as a won mission leaves it.
    void GoHome() {
        GameEvents::Publish(GameEvents::MovePlayerToGarage{});
        GameEvents::Publish(GameEvents::ShowHomeView{});
        Frames(150);
    }
};

}  // namespace

TEST_F(DayScreens, HomeShowsTheDayWithItsFilledAndEmptyPips) {
    if (!Ready())
        return;
    game::DaySystemController& days = *gm->daySystemController;
    // Day 2 has four missions; two are won.
    game::WritePref(engine.prefs(), game::PrefKeys::CurrentDay, 2);
    game::WritePref(engine.prefs(), game::PrefKeys::CompletedPips, 2);
    days.Init();
    GoHome();
    const Pixels shot = Picture("home-day-pips");
    ASSERT_EQ(shot.width, kWidth);

    const game::DaySystemView& view = *days.view;
    EXPECT_EQ(view.currentDayTitle->text, "DAY 2");
    EXPECT_EQ(view.nextDayText->text, "3");
    ASSERT_EQ(days.maxPips, 4);
    ExpectOnScreen(view.gameObject());
    // Clear of the home's start button below it.
    const engine::GameObject& start = gm->homeViewController->view->startBtn->gameObject();
    EXPECT_GT(engine::RectTransform::Of(view.gameObject())->GetWorldCorners()[0].y,
              engine::RectTransform::Of(start)->GetWorldCorners()[2].y);
    int shown = 0;
    for (std::size_t i = 0; i < view.dayPips.size(); ++i) {
        const engine::GameObject& pip = view.dayPips[i]->gameObject();
        if (!pip.activeInHierarchy())
            continue;
        ++shown;
        ExpectOnScreen(pip);
        // A won mission's pip is a gold disc; an open one is a ring with the card inside.
        EXPECT_EQ(IsGold(shot.Mean(Inside(pip, 0.5f, 0.5f), 1)), i < 2) << "pip " << i;
        EXPECT_TRUE(IsGold(shot.Mean(Inside(pip, 0.5f, 0.93f), 0)) ||
                    IsGold(shot.Mean(Inside(pip, 0.5f, 0.88f), 0)))
            << "pip " << i;
    }
    EXPECT_EQ(shown, 4);
    // Today's number sits on a gold disc at the left end of the road.
    EXPECT_TRUE(IsGold(shot.Mean(Inside(view.currentDayText->gameObject(), 0.15f, 0.5f), 1)));
}

TEST_F(DayScreens, BriefcaseOfferAfterACompletedDayThenHome) {
    if (!Ready())
        return;
    game::ExtraCashController* offer = engine.scenes.FindObjectOfType<game::ExtraCashController>();
    ASSERT_NE(offer, nullptr);
    game::WritePref(engine.prefs(), game::PrefKeys::CrewMates, 0);
    GameEvents::Publish(GameEvents::ShowTopView{});
    GameEvents::Publish(GameEvents::MovePlayerToGarage{});
    GameEvents::Publish(GameEvents::SetExtraCashData{1000});
    GameEvents::Publish(GameEvents::DayCompleted{3});
    GameEvents::Publish(GameEvents::ShowExtraCashView{});
    Frames(120);
    const Pixels shot = Picture("extra-cash-briefcase");
    ASSERT_EQ(shot.width, kWidth);

    const game::ExtraCashView& view = *offer->view;
    ASSERT_TRUE(view.bg->activeInHierarchy());
    EXPECT_EQ(view.dayTxt->text, "DAY 3");
    EXPECT_EQ(view.cashTxt->text, "3000");
    const engine::GameObject& card = *view.dayTxt->gameObject().parent();
    ExpectOnScreen(card);
    ExpectOnScreen(view.extraCashBtn->gameObject());
    ExpectOnScreen(view.loseItBtn->gameObject());
    EXPECT_TRUE(IsGreen(shot.Mean(Inside(view.extraCashBtn->gameObject(), 0.95f, 0.2f), 2)));
    // The amount's digits and the day are gold.
    for (const engine::Text* label : {view.cashTxt.get(), view.dayTxt.get()}) {
        bool gold = false;
        for (float u = 0.3f; u < 0.7f && !gold; u += 0.01f)
            gold = IsGold(shot.Mean(Inside(label->gameObject(), u, 0.5f), 0));
        EXPECT_TRUE(gold) << label->text;
    }
    // The top bar, which counts the paid cash up, stays clear of the card.
    const auto barCorners =
        engine::RectTransform::Of(*gm->topViewController->view->bg)->GetWorldCorners();
    EXPECT_LT(engine::RectTransform::Of(card)->GetWorldCorners()[2].y, barCorners[0].y);

    view.loseItBtn->Click();
    Frames(30);
    EXPECT_FALSE(view.bg->activeInHierarchy());
    EXPECT_TRUE(gm->homeViewController->view->bg->activeInHierarchy());
    Picture("extra-cash-left");
}
