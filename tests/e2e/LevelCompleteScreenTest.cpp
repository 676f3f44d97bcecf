/*
 * Opens the level-complete panels in a game booted offscreen at 540 by 960 and checks them in two
 * ways: by colours sampled from a picture and by the state of the views. Each test sets its inputs
 * first, opens a panel through the controller and runs frames so that animation can move on before
 * the picture is taken. The cash and progress tests then click a button and watch the event bus
 * and the active flags to see the panel close. The small box helpers turn UI rectangles into
 * screen rectangles, so that flying coins can be tested against words.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/OffscreenTour.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/heist/Car.h"
#include "game/meta/LevelCompleteController.h"
#include "game/meta/LevelCompleteView.h"
#include "game/meta/TopView.h"
#include "game/meta/TopViewController.h"
#include "game/meta/UnlockToastView.h"
#include "game/meta/UnlocksConfig.h"

namespace fs = std::filesystem;

using game::GameEvents;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The limit is on the sum of the channels, so a grey of 0.2 (sum 0.6) is dark and one of 0.3 (sum
// 0.9) is not. Alpha plays no part.
bool IsDark(engine::Color c) {
    return c.r + c.g + c.b < 0.75f;
}

void ExpectOnScreen(const engine::GameObject& go) {
    // Corners 0 and 2 lie opposite each other, lower left and upper right, so these two bound the
    // whole rectangle. The checks do not stop the test, so one run reports each edge that sticks
    // out, with the object's name.
    const auto corners = engine::RectTransform::Of(go)->GetWorldCorners();
    EXPECT_GE(corners[0].x, 0) << go.name();
    EXPECT_GE(corners[0].y, 0) << go.name();
    EXPECT_LE(corners[2].x, kWidth) << go.name();
    EXPECT_LE(corners[2].y, kHeight) << go.name();
}

// The level-complete panels over the first street, opened the way the getaway opens them.
// Pictures are kept under the temporary folder for a look.
class LevelCompleteScreen : public OffscreenTour {
protected:
    LevelCompleteScreen() : OffscreenTour("joyride-level-complete") {}

    // Borrowed from the game manager, which keeps ownership. Stays null when booting gave no
    // manager.
    game::LevelCompleteController* controller = nullptr;

    void SetUp() override {
        Boot(kWidth, kHeight);
        if (gm)
            controller = gm->levelCompleteController.get();
    }
    // Hides the base version and also asks for the controller, so a test that passes this guard
    // may use it without a null check.
    bool Ready() const { return OffscreenTour::Ready() && controller; }
};

}  // namespace

TEST_F(LevelCompleteScreen, RevGaugeTrailFollowsTheNeedle) {
    if (!Ready())
        return;
    controller->InitView0();
    controller->UpdateNeedle(0.5f);
    Frames(5);
    const Pixels shot = Picture("rev-gauge");
    ASSERT_EQ(shot.width, kWidth);
    const game::LevelCompleteView::View0Data& v0 = controller->view->view0Data;
    ExpectOnScreen(*v0.bg);
    // The fill is not the needle value itself: 0.5 on the needle must come out as 0.75 here.
    EXPECT_FLOAT_EQ(v0.trailMask->fillAmount(), 0.75f);
    // Half revs: the trail is lit on the left of the dial and still dark on the right.
    const engine::GameObject& dial = *v0.trailMask->gameObject().parent();
    EXPECT_TRUE(IsGold(shot.Mean(Inside(dial, 0.07f, 0.52f), 1)));
    EXPECT_FALSE(IsGold(shot.Mean(Inside(dial, 0.93f, 0.55f), 1)));
}

namespace {

// A screen rectangle, in pixels.
struct Box {
    engine::Vector2 min, max;
    bool Overlaps(const Box& b) const {
        // Strict comparisons, so boxes that only share an edge do not overlap: spans 0 to 10 and
        // 10 to 20 fail on 10 < 10.
        return min.x < b.max.x && b.min.x < max.x && min.y < b.max.y && b.min.y < max.y;
    }
};
Box BoxOf(const engine::GameObject& go) {
    const auto c = engine::RectTransform::Of(go)->GetWorldCorners();
    // Taking the smaller and larger coordinates keeps min below max even when a negative scale
    // swaps the corners.
    return {glm::min(c[0], c[2]), glm::max(c[0], c[2])};
}
// Where a label's words are drawn: its line's width about the rectangle's middle.
Box WordsOf(const engine::Text& text) {
    const Box rect = BoxOf(text.gameObject());
    const auto* r = engine::RectTransform::Of(text.gameObject());
    // Screen pixels per layout unit. The floor of 1 avoids dividing by a zero width. A rectangle
    // 400 units wide drawn over 200 pixels gives 0.5, so words 100 units wide in font size 40 take
    // 50 by 20 pixels about the middle.
    const float scale = (rect.max.x - rect.min.x) / std::max(r->rect().width, 1.0f);
    const engine::Vector2 mid = (rect.min + rect.max) * 0.5f;
    const engine::Vector2 half(text.preferredWidth() * 0.5f * scale, text.fontSize * 0.5f * scale);
    return {mid - half, mid + half};
}

}  // namespace

TEST_F(LevelCompleteScreen, CashPanelShowsTheCarTheRewardAndItsButtons) {
    if (!Ready())
        return;
    ASSERT_TRUE(gm->targetCar);
    // Reward and crew are fixed before the panel opens, so the label has a known value to show:
    // 1600, which is 600 above the car's own 1000.
    gm->targetCar->reward = 1000;
    game::WritePref(engine.prefs(), game::PrefKeys::CrewMates, 3);
    GameEvents::Publish(GameEvents::ShowTopView{});
    controller->InitView1(&gm->wallet, gm->targetCar, 1);
    Frames(40);
    const Pixels shot = Picture("cash-panel");
    ASSERT_EQ(shot.width, kWidth);
    const game::LevelCompleteView::View1Data& v1 = controller->view->view1Data;
    EXPECT_EQ(v1.reward->text, "1600");
    EXPECT_EQ(v1.multiplyText->text, "2X CASH");
    EXPECT_FALSE(v1.cardName->text.empty());
    const engine::GameObject& card = v1.anim->gameObject();
    ExpectOnScreen(card);
    ExpectOnScreen(v1.multiplyBtn->gameObject());
    ExpectOnScreen(v1.nextBtn->gameObject());
    // Sampled close to the edge, so that what stands in the middle of the card does not enter the
    // average.
    EXPECT_TRUE(IsDark(shot.Mean(Inside(card, 0.03f, 0.5f), 2)));
    EXPECT_TRUE(IsGreen(shot.Mean(Inside(v1.multiplyBtn->gameObject(), 0.95f, 0.2f), 2)));
    // The reward's digits are gold: some pixel across the label's middle shows it.
    const engine::GameObject& reward = v1.reward->gameObject();
    bool gold = false;
    // A single fixed point could fall in a gap between digits, so the middle of the label is
    // scanned in steps of a hundredth, stopping at the first gold sample.
    for (float u = 0.3f; u < 0.7f && !gold; u += 0.01f)
        gold = IsGold(shot.Mean(Inside(reward, u, 0.5f), 0));
    EXPECT_TRUE(gold);
    // The top bar stays clear of the card.
    const auto barCorners =
        engine::RectTransform::Of(*gm->topViewController->view->bg)->GetWorldCorners();
    // Screen y grows upwards: the card's top edge must be below the bar's bottom edge.
    EXPECT_LT(engine::RectTransform::Of(card)->GetWorldCorners()[2].y, barCorners[0].y);

    // Collecting shrinks the card away and the bus hears it closed.
    int closed = 0;
    // Subscribed before the click, so that a close sent in any later frame is counted. A counter
    // rather than a flag also catches a second event.
    GameEvents::Receive<GameEvents::LevelComplete1Closed>()->Subscribe([&] { ++closed; }).Release();
    v1.nextBtn->Click();
    // The coins fly to the balance around the card's words, never over them.
    const engine::Text& title =
        *card.transform().Find("Title")->gameObject().GetComponent<engine::Text>();
    for (int frame = 0; frame < 45; ++frame) {
        Frames(1);
        // The overlap check below is skipped while the coins are inactive, so without this a run
        // in which they never appear would pass.
        if (frame == 15) {
            Picture("cash-collect");
            EXPECT_TRUE(v1.moneyVfx->activeInHierarchy());
        }
        if (!v1.moneyVfx->activeInHierarchy())
            continue;
        // The cast gives both entries the type const Text*, since a braced list in a range-for
        // needs one common type.
        for (const engine::Text* words :
             {&title, static_cast<const engine::Text*>(v1.cardName.get())}) {
            // Measured again each frame, because the card and its words shrink while the coins
            // fly.
            const Box text = WordsOf(*words);
            for (int i = 0; i < v1.moneyVfx->transform().childCount(); ++i) {
                const Box coin = BoxOf(v1.moneyVfx->transform().GetChild(i).gameObject());
                EXPECT_FALSE(coin.Overlaps(text))
                    << "frame " << frame << ": coin " << i << " over " << words->text;
            }
        }
    }
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(v1.bg->activeSelf());
}

TEST_F(LevelCompleteScreen, ProgressPanelUnderTheFillingBarAndTheUnlockToast) {
    if (!Ready())
        return;
    // The bar starts from this stored progress, so half-way through the fill it must be past 0.5.
    // Both prefs have to be written before InitView2 opens the panel.
    game::WritePref(engine.prefs(), game::PrefKeys::CurProg, 50);
    game::WritePref(engine.prefs(), game::PrefKeys::NextUnlockIndx, 0);
    GameEvents::Publish(GameEvents::ShowTopView{});
    controller->InitView2();
    Frames(60 + 30);  // half-way through the fill
    const Pixels shot = Picture("progress-panel");
    ASSERT_EQ(shot.width, kWidth);
    const game::LevelCompleteView::View2Data& v2 = controller->view->view2Data;
    const game::TopView& bar = *gm->topViewController->view;
    ExpectOnScreen(*v2.bg);
    ExpectOnScreen(v2.bonusProgBtn->gameObject());
    ExpectOnScreen(v2.nextBtn->gameObject());
    EXPECT_TRUE(IsGreen(shot.Mean(Inside(v2.bonusProgBtn->gameObject(), 0.95f, 0.2f), 2)));
    EXPECT_GT(bar.progress->fillAmount(), 0.5f);
    // A quarter of the way along lies inside the part already filled, as the fill is past one
    // half.
    EXPECT_TRUE(IsGreen(shot.Mean(Inside(bar.progress->gameObject(), 0.25f, 0.5f), 1)));

    Frames(60);
    const game::UnlockToastView& toast = *controller->unlockToastView;
    ASSERT_TRUE(toast.gameObject().activeSelf());
    const Pixels toastShot = Picture("unlock-toast");
    ExpectOnScreen(toast.claimBtn->gameObject());
    EXPECT_NE(toast.unlockIcon->sprite, nullptr);
    // The toast says what was unlocked, on one line inside its card.
    ASSERT_NE(gm->topViewController->unlockInfo, nullptr);
    // Stops the test before unlocks[0] is read from an empty list. Entry 0 is the one expected
    // because NextUnlockIndx was set to 0.
    ASSERT_FALSE(gm->topViewController->unlockInfo->unlocks.empty());
    EXPECT_EQ(toast.unlockName->text, gm->topViewController->unlockInfo->unlocks[0].name);
    ExpectOnScreen(toast.unlockName->gameObject());
    {
        const engine::Text::Layout fit = toast.unlockName->ComputeLayout();
        EXPECT_EQ(fit.lines.size(), 1u);
        // One unit of slack leaves room for rounding in the measured text width.
        EXPECT_LE(fit.size.x,
                  engine::RectTransform::Of(toast.unlockName->gameObject())->rect().width + 1);
    }
    // Gold at either of two heights is enough, as the icon need not be gold at its exact centre.
    EXPECT_TRUE(IsGold(toastShot.Mean(Inside(toast.unlockIcon->gameObject(), 0.5f, 0.5f), 0)) ||
                IsGold(toastShot.Mean(Inside(toast.unlockIcon->gameObject(), 0.5f, 0.3f), 0)));
    EXPECT_FLOAT_EQ(bar.progress->fillAmount(), 0);

    int home = 0;
    GameEvents::Receive<GameEvents::ShowHomeView>()->Subscribe([&] { ++home; }).Release();
    toast.claimBtn->Click();
    // No frame runs between the click and these checks, so the click itself must publish the event
    // and hide both the toast and the panel.
    EXPECT_EQ(home, 1);
    EXPECT_FALSE(toast.gameObject().activeSelf());
    EXPECT_FALSE(v2.bg->activeSelf());
}
