/*
 * Measures where pop-ups stand instead of looking at pictures. The first test gathers one box for
 * each of four pop-ups, over the places it takes, and compares the boxes pair by pair, so two
 * pop-ups are kept apart even if they were not up together in this run. The second shows a praise
 * word, ends the attempt as a win or a loss, and counts the praise pills frame by frame as the
 * result's screens arrive. Both prepare the hot-wire stage with Init before StartHighJack.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/OffscreenStreet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/getaway/OutroManager.h"
#include "game/heist/Car.h"
#include "game/hotwire/HotwireController.h"
#include "game/hotwire/HotwireView.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/meta/GameOverController.h"
#include "game/meta/GameOverView.h"
#include "game/meta/MessagesController.h"
#include "game/meta/MessagesView.h"

using engine::Vector2;
using game::GameEvents;

namespace {

// Screen-aligned bounds of everything a pop-up covers over its life.
struct Box {
    // Starts inside out, which is what empty() looks for. Adding a first corner at (10, 20) makes
    // both lo and hi (10, 20), and from then on the box only grows.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    bool empty() const { return lo.x > hi.x; }
    void Add(const engine::RectTransform& rt) {
        for (Vector2 c : rt.GetWorldCorners()) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
    }
    // The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at
    // 100 and one starting at 100 are apart. An empty box overlaps nothing.
    bool Overlaps(const Box& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.lo.x << ", " << b.lo.y << " .. " << b.hi.x << ", " << b.hi.y << "]";
}

// Every label under `root` keeps to one line inside its own rectangle.
void ExpectTextsFit(engine::GameObject& root, const std::string& what) {
    std::vector<engine::Text*> texts;
    root.GetComponentsInChildren(texts, true);
    // Without a label there would be nothing to check, and a pop-up that had lost its text would
    // pass.
    ASSERT_FALSE(texts.empty()) << what;
    for (const engine::Text* t : texts) {
        const engine::Text::Layout fit = t->ComputeLayout();
        const float width = engine::RectTransform::Of(t->gameObject())->rect().width;
        EXPECT_EQ(fit.lines.size(), 1u) << what << ": \"" << t->text << "\" wraps";
        // One unit of slack for rounding: in a rectangle 100 wide, a line of 101 fits and one of
        // 102 spills.
        EXPECT_LE(fit.size.x, width + 1) << what << ": \"" << t->text << "\" spills";
    }
}

struct Size {
    int width, height;
};

class PopupLayout : public OffscreenStreet, public ::testing::WithParamInterface<Size> {};

}  // namespace

// The countdown pill, the falling penalty numbers, the praise words and the engine-started
// banner each keep a place of their own, at every moment of their lives, so none covers
// another whenever they coincide; and every word fits its pill.
TEST_P(PopupLayout, CountdownPenaltyPraiseAndBannerNeverOverlap) {
    Boot(GetParam().width, GetParam().height);
    if (IsSkipped() || HasFatalFailure())
        return;
    game::HotwireController& hotwire = *gm->hotWireController;
    hotwire.Init(gm->targetCar, gm->puzzleBox);
    hotwire.StartHighJack();
    game::HotwireView& view = *hotwire.view;
    ASSERT_TRUE(view.countDownPanel);
    EXPECT_FALSE(view.countDownPanel->activeInHierarchy()) << "an empty pill before the tick";
    // Long enough for the first tick, which is what brings the pill up and gives it a text.
    Frames(70);
    ASSERT_TRUE(view.countDownPanel->activeInHierarchy());
    EXPECT_FALSE(view.countDown->text.empty());
    Box pill;
    pill.Add(*engine::RectTransform::Of(*view.countDownPanel));

    // A penalty number over its whole fall.
    view.SpawnFallingNum(15);
    Box penalty;
    // The number moves, so its rectangle is added on every frame for two seconds at 60 frames
    // each, and the box ends up covering the whole path.
    for (int i = 0; i < 2 * 60; ++i) {
        Frame();
        std::vector<engine::RectTransform*> falling;
        view.fallingNumSpawnPoint->gameObject().GetComponentsInChildren(falling);
        for (const auto* rt : falling) {
            // The search also returns the spawn point's own rectangle, which is not part of the
            // number and would widen the box.
            if (rt != view.fallingNumSpawnPoint.get())
                penalty.Add(*rt);
        }
    }
    // An empty box would pass all the overlap checks below without having measured a number.
    ASSERT_FALSE(penalty.empty());

    // Each praise at each of its places.
    auto* messages = engine.scenes.FindObjectOfType<game::MessagesView>();
    ASSERT_NE(messages, nullptr);
    Box praise;
    for (engine::Transform* spot : {messages->point.get(), messages->point2.get()}) {
        ASSERT_NE(spot, nullptr);
        for (const engine::Template* word : messages->messages) {
            engine::GameObject& shown = gm->scene().Instantiate(*word, spot);
            // Puts the word exactly on the spot, whatever offset its template carries.
            shown.transform().SetLocalPosition({0, 0, 0});
            praise.Add(*engine::RectTransform::Of(shown));
            ExpectTextsFit(shown, shown.name());
            engine.scenes.Destroy(shown);
        }
    }
    Frame();

    // The view is switched on by hand just to be measured, and off again once its banner's box and
    // texts are taken.
    gm->engineStartView->SetActive(true);
    engine::Transform* bannerAt = gm->engineStartView->transform().Find("Banner");
    ASSERT_NE(bannerAt, nullptr);
    Box banner;
    banner.Add(*engine::RectTransform::Of(bannerAt->gameObject()));
    ExpectTextsFit(bannerAt->gameObject(), "engine started");
    gm->engineStartView->SetActive(false);

    const struct {
        const char* name;
        // Refers to the boxes above, which are complete by now, without copying them.
        const Box& box;
    } all[] = {{"countdown", pill}, {"penalty", penalty}, {"praise", praise}, {"banner", banner}};
    for (std::size_t i = 0; i < std::size(all); ++i) {
        // Starting after i compares each pair once and no box with itself: four boxes make six
        // pairs.
        for (std::size_t j = i + 1; j < std::size(all); ++j)
            EXPECT_FALSE(all[i].box.Overlaps(all[j].box))
                << all[i].name << " " << all[i].box << " meets " << all[j].name << " "
                << all[j].box;
    }
}

// One size is the common shape, one is taller and one is wider, since parts held to different
// edges move towards or away from each other as the shape changes.
INSTANTIATE_TEST_SUITE_P(Screens, PopupLayout,
                         ::testing::Values(Size{540, 960}, Size{540, 1170}, Size{720, 960}));

namespace {

class PraiseAtTheResult : public OffscreenStreet, public ::testing::WithParamInterface<bool> {
protected:
    // Counts the praise pills that can be seen. An entry that is null or switched off counts as
    // none.
    int PillsUp(const game::MessagesController& messages) const {
        int up = 0;
        for (const auto& pill : messages.Live())
            up += pill && pill->activeInHierarchy() ? 1 : 0;
        return up;
    }
};

}  // namespace

// A praise word up when the attempt gets its result is gone before the result's own screens
// (the loss panel's retry button, the getaway) are there to lie under it, and no later stage
// praises anything.
TEST_P(PraiseAtTheResult, PraiseLeavesBeforeTheResultScreens) {
    const bool win = GetParam();
    Boot(540, 960);
    if (IsSkipped() || HasFatalFailure())
        return;
    game::HotwireController& hotwire = *gm->hotWireController;
    hotwire.Init(gm->targetCar, gm->puzzleBox);
    hotwire.StartHighJack();
    Frames(10);
    auto* messages = engine.scenes.FindObjectOfType<game::MessagesController>();
    ASSERT_NE(messages, nullptr);
    GameEvents::Publish(GameEvents::ShowMessage{});
    Frames(30);  // well inside its two seconds
    // One pill has to be up at this point, or the zeros expected below would prove nothing.
    ASSERT_EQ(PillsUp(*messages), 1);

    ASSERT_TRUE(GameEvents::EndAttempt(win));
    GameEvents::Publish(GameEvents::ShowMessage{});  // a success sequence finishing late
    // After a loss the retry button is live at once, so the praise must be gone before another
    // frame runs. After a win it may stay until the getaway begins.
    if (!win) {
        const engine::Button& retry = *gm->gameOverController->view->replayBtn;
        ASSERT_TRUE(retry.gameObject().activeInHierarchy());
        EXPECT_EQ(PillsUp(*messages), 0) << "praise over a live retry button";
    }
    bool getaway = false;
    for (int i = 0; i < 3 * 60; ++i) {
        Frame();
        // Once seen, the getaway stays noted, so the check below holds for all later frames even
        // if its object is switched off again.
        getaway = getaway || gm->outroManager->gameObject().activeInHierarchy();
        if (!win || getaway) {
            ASSERT_EQ(PillsUp(*messages), 0) << "frame " << i;
        }
    }
    // A win must reach the getaway within these three seconds, and a loss must not start one.
    EXPECT_EQ(getaway, win);
    EXPECT_EQ(PillsUp(*messages), 0);
}

INSTANTIATE_TEST_SUITE_P(Results, PraiseAtTheResult, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Win" : "Loss";
                         });
