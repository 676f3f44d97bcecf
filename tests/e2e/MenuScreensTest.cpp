#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/OffscreenTour.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/meta/GameOverController.h"
#include "game/meta/GameOverView.h"
#include "game/meta/MessagesController.h"
#include "game/meta/MessagesView.h"
#include "game/meta/SettingsController.h"
#include "game/meta/SettingsView.h"

namespace fs = std::filesystem;

using game::GameEvents;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Blue must lead both other channels yet stay dim. A colour of 0.08, 0.10, 0.22 passes, an even
// grey fails because blue does not lead, and a blue of 0.5 is too bright.
bool IsDarkBlue(engine::Color c) {
    return c.b > c.r && c.b > c.g && c.r < 0.2f && c.b < 0.35f;
}

// The menu panels and a praise pop-up over the first street, opened the way the game opens
// them, at the default window size. Pictures are kept under the temporary folder for a look.
class MenuScreens : public OffscreenTour {
protected:
    MenuScreens() : OffscreenTour("joyride-menus") {}

    void SetUp() override { Boot(kWidth, kHeight); }

    // Every menu is drawn at the window's width.
    Pixels Picture(const std::string& name) {
        Pixels p = OffscreenTour::Picture(name);
        EXPECT_EQ(p.width, kWidth) << name;
        return p;
    }
};

// Every control's rectangle lies on the screen.
void ExpectOnScreen(const engine::GameObject& go) {
    const auto corners = engine::RectTransform::Of(go)->GetWorldCorners();
    EXPECT_GE(corners[0].x, 0) << go.name();
    EXPECT_GE(corners[0].y, 0) << go.name();
    EXPECT_LE(corners[2].x, kWidth) << go.name();
    EXPECT_LE(corners[2].y, kHeight) << go.name();
}

}  // namespace

TEST_F(MenuScreens, GameOverPanelWithItsRetryButton) {
    if (!Ready())
        return;
    game::GameOverController& controller = *gm->gameOverController;
    controller.Init();
    Frames(30);
    const Pixels shot = Picture("gameover");
    ASSERT_EQ(shot.width, kWidth);
    const game::GameOverView& view = *controller.view;
    const engine::GameObject& button = view.replayBtn->gameObject();
    const engine::GameObject& card = *button.parent();
    ExpectOnScreen(card);
    const engine::Color panel = shot.Mean(Inside(card, 0.03f, 0.5f));
    EXPECT_TRUE(IsDarkBlue(panel)) << panel.r << " " << panel.g << " " << panel.b;
    const engine::Color go = shot.Mean(Inside(button, 0.05f, 0.5f));
    EXPECT_TRUE(IsGreen(go)) << go.r << " " << go.g << " " << go.b;
    // A thumb's width at least on a phone of this size.
    EXPECT_GE(Inside(button, 1, 1).y - Inside(button, 0, 0).y, 70);
}

TEST_F(MenuScreens, SettingsPanelWithItsSwitches) {
    if (!Ready())
        return;
    GameEvents::Publish(GameEvents::OpenSettings{});
    Frames(30);
    const Pixels shot = Picture("settings");
    ASSERT_EQ(shot.width, kWidth);
    const game::SettingsView& view = *gm->settingsController->view;
    ASSERT_TRUE(view.holder->activeInHierarchy());
    const engine::GameObject& card = *view.closeBtn->gameObject().parent();
    ExpectOnScreen(card);
    ExpectOnScreen(view.closeBtn->gameObject());
    const engine::Color panel = shot.Mean(Inside(card, 0.02f, 0.5f));
    EXPECT_TRUE(IsDarkBlue(panel)) << panel.r << " " << panel.g << " " << panel.b;
    // Every switch starts on: its track is green left of the knob.
    for (const engine::Slider* toggle :
         {view.rumbleToggle.get(), view.soundToggle.get(), view.musicToggle.get()}) {
        ASSERT_NE(toggle, nullptr);
        const engine::Color track = shot.Mean(Inside(toggle->gameObject(), 0.15f, 0.5f));
        EXPECT_TRUE(IsGreen(track)) << toggle->gameObject().parent()->name();
    }
}

TEST_F(MenuScreens, PraisePopUpOverTheStreet) {
    if (!Ready())
        return;
    GameEvents::Publish(GameEvents::ShowMessage{});
    Frames(20);
    const Pixels shot = Picture("praise");
    ASSERT_EQ(shot.width, kWidth);
    const game::MessagesView& view = *engine.scenes.FindObjectOfType<game::MessagesView>();
    const engine::Transform* spot =
        view.point->childCount() > 0 ? view.point.get() : view.point2.get();
    ASSERT_EQ(spot->childCount(), 1);
    const engine::GameObject& message = spot->GetChild(0).gameObject();
    ExpectOnScreen(message);
    // The word sits on a dark pill.
    const engine::Color pill = shot.Mean(Inside(message, 0.04f, 0.5f), 1);
    EXPECT_LT(pill.r + pill.g + pill.b, 0.9f) << "the pill is dark";
    // Two seconds later it is gone.
    Frames(static_cast<int>(game::MessagesController::kMessageSeconds * 60) + 5);
    EXPECT_EQ(view.point->childCount() + view.point2->childCount(), 0);
}
