#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/OffscreenStreet.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/meta/MissionBriefCarOptionView.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/MissionBriefView.h"
#include "game/meta/VIPView.h"

namespace fs = std::filesystem;

namespace {

// The game in the first street with the mission brief opened on mission 0 as the game
// manager opens it. Pictures are kept under the temporary folder for a look.
class BriefScreen : public OffscreenStreet {
protected:
    game::MissionBriefController* brief = nullptr;

    void Open(bool vipPending) {
        Boot(540, 960);
        if (IsSkipped() || HasFatalFailure())
            return;
        brief = gm->missionBriefController.get();
        ASSERT_NE(brief, nullptr);
        if (vipPending) {
            // As after a restart with the flag stored: Init reads it and wires the offer.
            game::WritePref(engine.prefs(), game::PrefKeys::ShowVIP, 1);
            brief->Init(gm->cars);
        }
        for (int i = 0; i < 4; ++i)
            Frame();
        sharp = Shot("joyride-brief-street.png");
        brief->GetLevel(0);
        elapsed = 0;
    }
    void TearDown() override {
        game::MissionBriefController::showVIP = false;
        OffscreenStreet::TearDown();
    }

    // Runs the game to `seconds` after the opening; only the last frame is drawn.
    void RunTo(float seconds) {
        const float dt = 1.0f / 60;
        while (elapsed + dt < seconds) {
            window->PumpEvents(engine);
            engine.Step(dt);
            elapsed += dt;
        }
        Frame();
        elapsed += dt;
    }

    Pixels Shot(const char* name) {
        const fs::path png = shots.path() / name;
        window->RequestScreenshot(png.string());
        Frame();
        EXPECT_EQ(window->screenshotError(), "");
        Pixels p = LoadPixels(png);
        return p;
    }

    const testutil::TempDir shots{"joyride-brief", true};
    Pixels sharp;
    float elapsed = 0;
};

// Panel colours as they come out over the darkened, blurred street (the panels are nearly
// opaque, so the street shows through only a little).
constexpr engine::Color kBubble{0.96f, 0.95f, 0.9f, 1};
constexpr float kPanelTolerance = 0.12f;

bool IsDarkBlue(engine::Color c) {
    return c.b > c.r && c.b > c.g && c.r < 0.2f && c.b < 0.35f;
}

}  // namespace

TEST_F(BriefScreen, BubbleThenCardOverTheBlurredStreet) {
    Open(false);
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_EQ(sharp.width, 540);
    game::MissionBriefView& view = *brief->view;
    const game::LevelCars& mission = brief->missionData;
    ASSERT_EQ(mission.startTexts.size(), 3u);

    RunTo(2.2f);
    const Pixels first = Shot("joyride-brief-bubble.png");
    ASSERT_EQ(first.width, 540);
    EXPECT_EQ(view.messageText->text, mission.startTexts[0]);
    // Below the bubble and above where the card will rise, only the blurred street shows.
    const double sharpContrast = sharp.LocalContrast(420, 560);
    const double blurredContrast = first.LocalContrast(420, 560);
    EXPECT_GT(sharpContrast, 2.0) << "the street behind is too plain to tell a blur";
    EXPECT_LT(blurredContrast, 0.5 * sharpContrast);
    // The bubble's fill shows in its padding, above the text.
    const engine::GameObject& bubble = view.messageBg->gameObject();
    EXPECT_LT(ColorDistance(first.Mean(Inside(bubble, 0.5f, 0.93f), 2), kBubble), kPanelTolerance);
    EXPECT_LT(ColorDistance(first.Mean(Inside(bubble, 0.04f, 0.5f), 2), kBubble), kPanelTolerance);

    RunTo(6.2f);
    Shot("joyride-brief-bubble-long.png");
    EXPECT_EQ(view.messageText->text, mission.startTexts[1]);
    // The bubble grew to the wrapped lines and the text stays inside it.
    const auto bubbleCorners = view.messageBg->GetWorldCorners();
    const auto textCorners = view.messageText->rectTransform()->GetWorldCorners();
    const engine::Text::Layout lines = view.messageText->ComputeLayout();
    EXPECT_GE(lines.lines.size(), 2u);
    EXPECT_LE(lines.size.y * 0.5f, textCorners[1].y - textCorners[0].y + 1);
    EXPECT_GE(textCorners[0].y, bubbleCorners[0].y);

    RunTo(10.6f);
    const Pixels card = Shot("joyride-brief-card.png");
    game::MissionBriefCarOptionView& option = *view.car;
    ASSERT_TRUE(option.gameObject().activeInHierarchy());
    EXPECT_EQ(option.carPrice->text, std::to_string(mission.car1.carReward));
    EXPECT_FALSE(option.carName->text.empty());
    // The reward's number starts after its coin (left-aligned, so its rectangle's left edge).
    const engine::GameObject* coin = nullptr;
    for (const auto& child : option.gameObject().children())
        coin = child->name() == "Coin" ? child.get() : coin;
    ASSERT_NE(coin, nullptr);
    EXPECT_LE(engine::RectTransform::Of(*coin)->GetWorldCorners()[2].x,
              option.carPrice->rectTransform()->GetWorldCorners()[0].x);
    // The card has risen into view: its panel shows at its left margin, dark blue.
    const auto cardCorners = engine::RectTransform::Of(option.gameObject())->GetWorldCorners();
    EXPECT_GT(cardCorners[0].y, 0);
    EXPECT_LT(cardCorners[2].y, 960);
    const engine::Color panel = card.Mean(Inside(option.gameObject(), 0.02f, 0.55f), 2);
    EXPECT_TRUE(IsDarkBlue(panel)) << panel.r << " " << panel.g << " " << panel.b;
    // The mission's car is the easy hatchback: the green badge is the one up.
    ASSERT_TRUE(option.easy->activeSelf());
    EXPECT_FALSE(option.medium->activeSelf());
    EXPECT_FALSE(option.hard->activeSelf());
    const engine::Color badge = card.Mean(Inside(*option.easy, 0.1f, 0.5f), 2);
    EXPECT_GT(badge.g, badge.r + 0.2f);
    EXPECT_GT(badge.g, badge.b + 0.2f);
    // The take button is green and sits inside the card.
    const engine::GameObject& take = option.takeCar->gameObject();
    const engine::Color go = card.Mean(Inside(take, 0.05f, 0.5f), 2);
    EXPECT_GT(go.g, go.r + 0.2f);
    const auto takeCorners = engine::RectTransform::Of(take)->GetWorldCorners();
    EXPECT_GE(takeCorners[0].y, cardCorners[0].y);
}

// Every paint of every car reads on the dark card: the drawing's pale rim stands out from the
// card, and each paint stands out from the rim round it or, pale itself, from the card.
TEST_F(BriefScreen, EveryCarPaintReadsOnTheCard) {
    Open(false);
    if (IsSkipped() || HasFatalFailure())
        return;
    game::MissionBriefCarOptionView& option = *brief->view->car;
    const auto* panel = option.gameObject().GetComponent<engine::Image>();
    ASSERT_NE(panel, nullptr);
    const engine::Color card = panel->color;
    ASSERT_FALSE(option.carDrawings.empty());
    for (const auto& drawing : option.carDrawings) {
        ASSERT_FALSE(drawing.rimParts.empty()) << drawing.templateName;
        ASSERT_FALSE(drawing.paints.empty()) << drawing.templateName;
        const engine::Color rim = drawing.rimParts.front()->color;
        EXPECT_GE(Contrast(rim, card), 3.0f) << drawing.templateName << ": rim on the card";
        for (const engine::Color& paint : drawing.paints)
            EXPECT_GE(std::max(Contrast(paint, rim), Contrast(paint, card)), 3.0f)
                << drawing.templateName << ": paint " << paint.r << " " << paint.g << " "
                << paint.b;
    }
    // In the picture: round the shown car's body, just outside it, the rim is pale on the card.
    RunTo(10.6f);
    const Pixels shot = Shot("joyride-brief-card-rim.png");
    const game::MissionBriefCarOptionView::CarDrawing* shown = nullptr;
    for (const auto& drawing : option.carDrawings)
        shown = drawing.root && drawing.root->activeInHierarchy() ? &drawing : shown;
    ASSERT_NE(shown, nullptr);
    // The body's lower edge at its middle column, between the wheels: the rim lies just under
    // the paint.
    const auto* middle = shown->paintParts[shown->paintParts.size() / 2]
                             ->gameObject()
                             .GetComponent<engine::RectTransform>();
    const auto c = middle->GetWorldCorners();
    const int x = static_cast<int>((c[0].x + c[2].x) / 2);
    const int bottom = static_cast<int>(std::min(c[0].y, c[3].y));
    const engine::Color edge = shot.Mean(x, bottom - 1, 0);
    EXPECT_GT(Luminance(edge), 0.4f) << edge.r << " " << edge.g << " " << edge.b;
}

TEST_F(BriefScreen, PendingVIPJobShowsTheOffer) {
    Open(true);
    if (IsSkipped() || HasFatalFailure())
        return;
    game::VIPView& vip = *brief->vipView;
    RunTo(1.9f);
    EXPECT_FALSE(vip.gameObject().activeInHierarchy());
    RunTo(2.6f);
    const Pixels offer = Shot("joyride-brief-vip.png");
    ASSERT_EQ(offer.width, 540);
    ASSERT_TRUE(vip.gameObject().activeInHierarchy());
    EXPECT_EQ(vip.cashTxt->text, "+" + std::to_string(brief->missionData.car2.carReward));
    const engine::Color panel = offer.Mean(Inside(vip.gameObject(), 0.03f, 0.5f), 2);
    EXPECT_TRUE(IsDarkBlue(panel)) << panel.r << " " << panel.g << " " << panel.b;
    // The job button is gold: warm, red and green well above blue.
    const engine::Color gold = offer.Mean(Inside(vip.takeJobBtn->gameObject(), 0.04f, 0.5f), 2);
    EXPECT_GT(gold.r, gold.b + 0.4f);
    EXPECT_GT(gold.g, gold.b + 0.2f);
    // The card waits for the answer.
    EXPECT_FALSE(brief->view->car->gameObject().activeInHierarchy());
}
