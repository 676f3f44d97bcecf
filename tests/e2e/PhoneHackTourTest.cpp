/*
 * Plays one mission in which the slider hack opens the car and the ring hack starts it, and checks
 * the phone's screens by layout and by sampled pixels. The test fills in a mission, publishes the
 * car choice and the closing of the brief, and leaves the playing to an autoplayer while it steps
 * the game until each stage is reached. The stages build on one another: the slider has to be won
 * before the ring screen can open, so a stage that is not reached ends the test there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/OffscreenTour.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "content/tools/PhoneTool.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/heist/Car.h"
#include "game/heist/PlayerController.h"
#include "game/heist/ToolsHolder.h"
#include "game/meta/MissionBriefController.h"
#include "game/puzzles/CircleHackController.h"
#include "game/puzzles/CircleHackView.h"
#include "game/puzzles/HackingPhone.h"
#include "game/puzzles/SliderHackController.h"
#include "game/puzzles/SliderHackView.h"
#include "tools/autoplay/Autoplayer.h"

namespace fs = std::filesystem;

using game::GameEvents;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A mission with both phone hacks, played offscreen by the autoplay player; pictures of the
// phone's screens at each stage are kept under a /tmp/joyride-phone-XXXXXX/ folder of the run for a
// look, and the checks say that the screens sit on the phone, inside the frame, with their parts
// where they belong.
class PhoneHackTour : public OffscreenTour {
protected:
    PhoneHackTour() : OffscreenTour("joyride-phone") {}

    // The pixel checks below sample at screen coordinates of a kWidth by kHeight frame, so a
    // picture of another width would be read in the wrong places.
    Pixels Take(const std::string& name) {
        Pixels p = LoadPixels(Shot(name));
        EXPECT_EQ(p.width, kWidth) << name;
        return p;
    }
    // Goes through the player's tools, so the game has to be booted first. The holder hands out
    // tools by their type, and the cast reaches the phone's own screens.
    game::HackingPhone& Phone() const {
        auto* phone = dynamic_cast<game::HackingPhone*>(
            gm->player->toolsHolder->GetTool(game::ToolType::HackingTool));
        EXPECT_NE(phone, nullptr);
        return *phone;
    }
    // The screens' rectangle lies inside the frame and over the phone's display.
    void ExpectScreenOnPhone(const std::string& name) {
        game::HackingPhone& phone = Phone();
        const auto corners = phone.screenRoot->GetWorldCorners();
        for (const auto& c : corners) {
            EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x <= kWidth && c.y <= kHeight)
                << name << ": a corner of the screen is off the frame at " << c.x << ", " << c.y;
        }
        // The display is an object in the world, so its position goes through the main camera
        // before it can be compared with the screen root, which is already in pixels. One pixel of
        // difference is allowed.
        const engine::Vector3 display =
            engine::Camera::main(engine)->WorldToScreenPoint(phone.display->position());
        const engine::Vector2 centre = phone.screenRoot->position();
        EXPECT_NEAR(centre.x, display.x, 1) << name;
        EXPECT_NEAR(centre.y, display.y, 1) << name;
        // Big enough to work on: at least two fifths of the width of the frame.
        EXPECT_GT(corners[3].x - corners[0].x, kWidth * 0.4f) << name;
    }
    static engine::Vector2 Centre(const engine::Graphic& g) {
        return g.rectTransform()->position();
    }
};

}  // namespace

TEST_F(PhoneHackTour, SliderHackOpensTheDoorAndRingHackStartsTheEngine) {
    Boot(kWidth, kHeight);
    // A skip or a fatal failure inside Boot ends only Boot, so the test has to return by itself
    // before it touches the game.
    if (IsSkipped() || HasFatalFailure())
        return;
    tools::Autoplayer player(engine);
    // A copy, so the changes below stay out of the mission table.
    game::LevelCars m = data.groupA.GetMission(0);
    // The wheel and lid steps are switched off, which leaves the slider hack and then the ring
    // hack as the phone's work.
    m.wheelFixStep = game::WheelFixStep::None;
    m.breakInStep = game::BreakInStepType::SliderHack;
    m.sliderHackPuzzle = game::Difficulty::Medium;
    m.openLidStep = game::OpenLidStepType::None;
    m.puzzleBoxPrefab = engine.templates.Find("SeatBoxEmpty");
    m.IgnitionStep = game::IgnitionStepType::CircleHack;
    m.ringHackPuzzle = game::Difficulty::Medium;
    GameEvents::Publish(
        GameEvents::CarSelected{m.car1.car, m, m.car1.carColorIndex, m.car1.carReward});
    // The brief is not played by hand, so its controller gets the changed mission directly, before
    // the closing is announced.
    gm->missionBriefController->missionData = m;
    GameEvents::Publish(GameEvents::MissionBriefClosed{m});

    game::HackingPhone& phone = Phone();
    game::SliderHackController& slider = *phone.sliderHackController;
    game::SliderHackView& sliderView = *slider.view;
    ASSERT_TRUE(StepUntil([&] { return sliderView.gameObject().activeInHierarchy(); }, 900));
    for (int i = 0; i < 60; ++i)
        Step();
    {
        const Pixels p = Take("slider-playing");
        ExpectScreenOnPhone("slider-playing");
        // The zone shows green over the bar, the handle white wherever it stands.
        const engine::Vector2 zone = Centre(*sliderView.winZone);
        const engine::Color green = p.Mean(static_cast<int>(zone.x), static_cast<int>(zone.y), 2);
        EXPECT_GT(green.g, 0.6f);
        // White would pass the first check, with green at 1.0, but fails this one because its red
        // is just as high. This tells the zone from the handle.
        EXPECT_GT(green.g, green.r + 0.3f);
    }
    ASSERT_TRUE(StepUntil([&] { return slider.winCount == 1; }, 900));
    for (int i = 0; i < 8; ++i)
        Step();
    Take("slider-first-hit");
    ASSERT_TRUE(StepUntil(
        [&] { return sliderView.successBackground->gameObject().activeInHierarchy(); }, 900));
    for (int i = 0; i < 30; ++i)
        Step();
    {
        const Pixels p = Take("slider-open");
        const engine::Vector2 mid = phone.screenRoot->position();
        const engine::Color back = p.Mean(static_cast<int>(mid.x), static_cast<int>(mid.y) - 60, 2);
        EXPECT_GT(back.g, back.r + 0.1f) << "the success background is green";
    }

    game::CircleHackController& ring = *phone.circleHackController;
    game::CircleHackView& ringView = *ring.view;
    ASSERT_TRUE(StepUntil([&] { return ringView.gameObject().activeInHierarchy(); }, 1200));
    for (int i = 0; i < 30; ++i)
        Step();
    {
        const Pixels p = Take("ring-start");
        ExpectScreenOnPhone("ring-start");
        const engine::Vector2 lock = Centre(*ringView.lockImage);
        const engine::Color gold =
            p.Mean(static_cast<int>(lock.x) - 8, static_cast<int>(lock.y) - 8, 1);
        EXPECT_GT(gold.r, gold.b + 0.3f) << "the padlock in the middle";
        EXPECT_FALSE(gm->targetCar->steeringWheel->activeSelf()) << "no wheel in the way";
    }
    // The screen the mission loader checks the ring hacks against.
    EXPECT_EQ(ring.Phone().rings, content::PhoneRingHack().rings);
    EXPECT_EQ(ring.Phone().keyPositions, content::PhoneRingHack().keyPositions);
    // Rings count from zero, so with two rings the last has index 1.
    const int lastRing = static_cast<int>(ringView.rings.size()) - 1;
    ASSERT_TRUE(StepUntil([&] { return ring.currentRing == lastRing; }, 1200));
    for (int i = 0; i < 10; ++i)
        Step();
    Take("ring-second-ring");
    ASSERT_TRUE(StepUntil([&] { return !ring.isHacking; }, 1200));
    for (int i = 0; i < 40; ++i) {
        // The picture is taken after 30 steps and the text is checked after all 40, so it must
        // still be showing ten steps later.
        if (i == 30)
            Take("ring-unlocked");
        Step();
    }
    EXPECT_TRUE(ringView.unlockText->gameObject().activeInHierarchy());
}
