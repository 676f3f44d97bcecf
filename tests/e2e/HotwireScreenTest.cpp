/*
 * Fills the puzzle box with five hand-made steps and plays them by publishing game events instead
 * of touching anything. It then checks the penalty number and the icon count in the view, and that
 * a screenshot of the result can be decoded. The steps have to be in the box before the
 * controller's Init, and the lid event comes after the hijack has started.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>  // implemented in ScreenshotTest.cpp
#include <filesystem>
#include <string>

#include "common/OffscreenStreet.h"
#include "common/TempDir.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/heist/Car.h"
#include "game/hotwire/HotwireController.h"
#include "game/hotwire/HotwireView.h"
#include "game/hotwire/PuzzleBox.h"

namespace fs = std::filesystem;

using game::GameEvents;
using game::HighjackStepType;

// The hotwire overlay drawn over the first street: five step icons (one of each kind), two of
// them performed, and a penalty number on its way down. The picture is kept for a look.
TEST_F(OffscreenStreet, HotwireTimelineShowsIconsAndAFallingPenalty) {
    // Boot can mark the test as skipped, but that only leaves Boot, so the body has to return by
    // itself.
    Boot(540, 960);
    if (IsSkipped())
        return;
    game::HotwireController& hotwire = *gm->hotWireController;
    game::PuzzleBox& box = *gm->puzzleBox;
    const struct {
        HighjackStepType type;
        const char* icon;
    } kinds[] = {{HighjackStepType::PressButton, "step_button"},
                 {HighjackStepType::FlipSwitch, "step_switch"},
                 {HighjackStepType::ReplaceFuse, "step_fuse"},
                 {HighjackStepType::ReplaceChip, "step_chip"},
                 {HighjackStepType::PowerPipe, "step_pipe"}};
    box.steps.clear();
    for (const auto& k : kinds) {
        game::HighjackStep step;
        step.type = k.type;
        step.icon = engine.ui.sprites.Find(k.icon);
        // A bare child object is enough: the events below name a step by this pointer, and no
        // touch has to hit it.
        step.answerGO = &box.scene().CreateGameObject(k.icon, &box.transform());
        box.steps.push_back(step);
    }
    hotwire.Init(gm->targetCar, gm->puzzleBox);
    hotwire.StartHighJack();
    GameEvents::Publish(GameEvents::LidRemoved{});
    for (int i = 0; i < 80; ++i)
        Frame();

    GameEvents::Publish(GameEvents::HackButtonPressed{0, box.steps[0].answerGO});
    GameEvents::Publish(GameEvents::SwitchToggled{box.steps[2].answerGO, true});  // out of place
    GameEvents::Publish(GameEvents::WrongAnswer{game::PenaltyType::Medium});
    GameEvents::Publish(GameEvents::HackButtonPressed{0, box.steps[0].answerGO});
    GameEvents::Publish(GameEvents::ReplacedFuse{box.steps[2].answerGO});
    // Short enough that the number is still falling when it is looked up below.
    for (int i = 0; i < 24; ++i)
        Frame();

    game::HotwireView& view = *hotwire.view;
    auto* number = view.fallingNumSpawnPoint->gameObject().GetComponentInChildren<engine::Text>();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text, "-5");
    EXPECT_EQ(view.steps.size(), 5u);

    const testutil::TempDir shots("joyride-hotwire");
    const fs::path png = shots.path() / "joyride-hotwire-timeline.png";
    // The request is served by the next frame, so the error is read only after it.
    window->RequestScreenshot(png.string());
    Frame();
    ASSERT_EQ(window->screenshotError(), "");
    int w = 0, h = 0, channels = 0;
    // Decoding proves the file is a whole picture; only its size is used, so the pixels are freed
    // at once.
    unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    stbi_image_free(pixels);
    EXPECT_EQ(w, 540);
}
