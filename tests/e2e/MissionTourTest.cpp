#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TouchSize.h"
#include "common/OffscreenTour.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "content/models/GlassShards.h"
#include "content/scenes/Scenes.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Equipment.h"
#include "game/heist/Car.h"
#include "game/heist/Door.h"
#include "game/heist/PlayerController.h"
#include "game/heist/ToolsHolder.h"
#include "game/hotwire/HotwireController.h"
#include "game/hotwire/HotwireView.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/hotwire/StepView.h"
#include "game/meta/MissionBriefController.h"
#include "game/puzzles/CarWindow.h"
#include "game/puzzles/DoorLock.h"
#include "game/puzzles/Screw.h"
#include "game/puzzles/Screwdriver.h"
#include "game/puzzles/ScrewsPuzzle.h"
#include "game/puzzles/SlimJim.h"
#include "tools/autoplay/Finger.h"

namespace fs = std::filesystem;

using engine::Vector2;
using engine::Vector3;
using game::GameEvents;
using game::ToolType;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The game booted once offscreen and walked through two missions the way a player would: the
// pictures are kept under a /tmp/joyride-tour-XXXXXX/ folder of the run for a look, the checks only
// say that each shows what it should where it should.
class MissionTour : public FingerTour {
protected:
    MissionTour() : FingerTour("joyride-tour") {}

    game::LevelCars Mission(game::BreakInStepType breakIn, game::OpenLidStepType lid,
                            const char* box) const {
        game::LevelCars m = data.groupA.GetMission(1);
        m.wheelFixStep = game::WheelFixStep::None;
        m.breakInStep = breakIn;
        m.openLidStep = lid;
        m.IgnitionStep = game::IgnitionStepType::None;
        m.puzzleBoxPrefab = engine.templates.Find(box);
        return m;
    }

    game::ToolsHolder& Hand() const { return *gm->player->toolsHolder; }
    bool Holding(ToolType type) const {
        const game::Equipment* tool = Hand().activeTool.get();
        return tool && tool->type == type && tool->gameObject().activeInHierarchy();
    }
    engine::Camera& MainCamera() { return *engine::Camera::main(engine); }

    // A close-up the player works in is lit to a fifth of white at least (the player's torch
    // and the work lamps); a moment between two of them (the door swinging open) to less.
    Pixels Take(const std::string& name, float floor = 0.2f) {
        Pixels p = LoadPixels(Shot(name));
        EXPECT_EQ(p.width, kWidth) << name;
        EXPECT_GT(p.DistinctCells(), 10) << name << " is blank";
        // Every close-up is lit enough to read; the alarm tints only the edges.
        EXPECT_GT(p.Brightness(), floor) << name << " is too dark";
        return p;
    }

    // The tool is drawn where the camera projects it: hiding it changes the pixels there.
    void ExpectToolDrawn(const game::Equipment& tool, const Pixels& withTool,
                         const std::string& name) {
        std::vector<engine::MeshRenderer*> renderers;
        tool.gameObject().GetComponentsInChildren(renderers);
        ASSERT_FALSE(renderers.empty()) << name;
        engine::MeshRenderer* largest = renderers.front();
        for (auto* r : renderers) {
            if (glm::length(r->bounds().size()) > glm::length(largest->bounds().size()))
                largest = r;
        }
        const Vector3 at = MainCamera().WorldToScreenPoint(largest->bounds().center());
        ASSERT_GT(at.z, MainCamera().nearClipPlane)
            << name << ": the tool is behind the near plane";
        const float scale = withTool.width / static_cast<float>(MainCamera().pixelWidth());
        const int x = static_cast<int>(at.x * scale);
        const int y = static_cast<int>(at.y * scale);
        EXPECT_TRUE(x > 0 && y > 0 && x < withTool.width && y < withTool.height)
            << name << ": the tool is off screen at " << x << ", " << y;
        std::vector<bool> was;
        for (auto* r : renderers) {
            was.push_back(r->enabled());
            r->SetEnabled(false);
        }
        const Pixels without = LoadPixels(Shot(name + "-without-tool"));
        fs::remove(dir / (name + "-without-tool.png"));
        for (std::size_t i = 0; i < renderers.size(); ++i)
            renderers[i]->SetEnabled(was[i]);
        EXPECT_GT(ColorDistance(withTool.Mean(x, y, 2), without.Mean(x, y, 2)), 0.05f)
            << name << ": nothing of the tool shows at " << x << ", " << y;
    }

    // Holds the finger so that the tool lands on `world`, gliding there from where it is.
    void AimTool(Vector3 world, int frames) {
        for (int i = 0; i < frames; ++i) {
            const auto at = finger.ToolFingerFor(world);
            if (at) {
                if (finger.down())
                    finger.MoveToward(*at, 12);
                else
                    finger.Press(*at);
            }
            Step();
        }
    }
};

}  // namespace

TEST_F(MissionTour, SlimJimScrewsAndHotwireThenHammerAndWedge) {
    Boot(kWidth, kHeight);
    if (IsSkipped() || HasFatalFailure())
        return;

    // ---- Slim jim, screws, hotwire.
    Stage(Mission(game::BreakInStepType::SlimJim, game::OpenLidStepType::Screws,
                  "SeatBoxButtonSwitch"));
    ASSERT_TRUE(StepUntil([&] { return Holding(ToolType::SlimJim); }, 600));
    Steps(40);  // the hand swings the tool in
    game::Car& car = *gm->targetCar;
    game::Door& door = *car.door;
    const Vector3 lock = door.doorLock->transform().position();
    // Over the door, a hand's width from the lock, so that it beeps but has not found it.
    AimTool(lock + Vector3(-0.35f, 0.05f, 0), 40);
    {
        const Pixels p = Take("1-slimjim-door");
        ExpectToolDrawn(*Hand().activeTool, p, "1-slimjim-door");
    }
    auto* jim = static_cast<game::SlimJim*>(Hand().GetTool(ToolType::SlimJim));
    for (int i = 0; i < 240 && !jim->isPulling(); ++i)
        AimTool(lock, 1);
    ASSERT_TRUE(jim->isPulling()) << "the slim jim never found the lock";
    finger.Release();
    // The door swings open after the lock clicks.
    ASSERT_TRUE(StepUntil([&] { return !door.doorLock->gameObject().activeSelf(); }, 120));
    Steps(45);  // most of the swing
    Take("2-door-opening", 0.15f);

    // Under the seat with the screwdriver on the first screw.
    ASSERT_TRUE(StepUntil([&] { return Holding(ToolType::ScrewDriver); }, 400));
    Steps(40);
    game::ScrewsPuzzle& lid = *gm->puzzleBox->puzzleBoxLid;
    ASSERT_FALSE(lid.screws.empty());
    const auto screwAt = [&](const game::Screw& s) {
        const auto* volume = s.gameObject().GetComponent<engine::Collider>();
        return volume ? volume->bounds().center() : s.transform().position();
    };
    AimTool(screwAt(*lid.screws.front()), 60);
    {
        const Pixels p = Take("3-screwdriver-screw");
        ExpectToolDrawn(*Hand().activeTool, p, "3-screwdriver-screw");
        for (const auto& screw : lid.screws) {
            const auto* volume = screw->gameObject().GetComponent<engine::Collider>();
            ASSERT_NE(volume, nullptr);
            EXPECT_GE(TouchSizeOnReference(MainCamera(), *volume), kLeastTouchSize) << "a screw";
        }
    }
    for (int i = 0; i < 60 * 40 && !lid.screws.empty(); ++i)
        AimTool(screwAt(*lid.screws.front()), 1);
    ASSERT_TRUE(lid.screws.empty()) << "screws left in the lid";
    finger.Release();

    // The open box with the timeline.
    game::HotwireController& hotwire = *gm->hotWireController;
    game::HotwireView& view = *hotwire.view;
    ASSERT_TRUE(StepUntil(
        [&] {
            return Holding(ToolType::None) && !view.steps.empty() &&
                   view.timelineParent->gameObject().activeInHierarchy();
        },
        300));
    Steps(60);
    {
        Take("5-box-timeline");
        for (const game::HighjackStep& step : gm->puzzleBox->steps) {
            const auto* col = step.answerGO->GetComponent<engine::Collider>();
            ASSERT_NE(col, nullptr) << step.answerGO->name();
            EXPECT_GE(TouchSizeOnReference(MainCamera(), *col), kLeastTouchSize)
                << step.answerGO->name();
        }
        // Every icon on screen, and none over a part the player has to tap.
        for (const auto& icon : view.steps) {
            ASSERT_TRUE(icon);
            const auto corners = icon->GetComponent<engine::RectTransform>()->GetWorldCorners();
            const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
            EXPECT_TRUE(finger.OnScreen(centre))
                << "an icon off screen at " << centre.x << ", " << centre.y;
            for (const game::HighjackStep& step : gm->puzzleBox->steps) {
                const auto part = finger.ToScreen(step.answerGO->transform().position());
                ASSERT_TRUE(part && finger.OnScreen(*part)) << step.answerGO->name();
                EXPECT_FALSE(part->x > corners[0].x && part->x < corners[2].x &&
                             part->y > corners[0].y && part->y < corners[2].y)
                    << "an icon covers " << step.answerGO->name();
            }
        }
    }

    // Tapping the parts in the wrong order: a penalty number falls.
    game::PuzzleBox& box = *gm->puzzleBox;
    ASSERT_GE(box.steps.size(), 2u);
    int tapped = 0;
    for (std::size_t k = box.steps.size(); k-- > 0 && tapped < 2;) {
        engine::GameObject* part = box.steps[k].answerGO.get();
        ASSERT_NE(part, nullptr);
        const auto* col = part->GetComponent<engine::Collider>();
        ASSERT_TRUE(StepUntil([&] { return col && col->enabled(); }, 120));
        const auto at = finger.ToScreen(col->bounds().center());
        ASSERT_TRUE(at && finger.OnScreen(*at));
        finger.Press(*at);
        Step();
        finger.Release();
        Steps(10);
        ++tapped;
    }
    engine::Text* number = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            number = view.fallingNumSpawnPoint->gameObject().GetComponentInChildren<engine::Text>();
            return number != nullptr;
        },
        120));
    Steps(15);
    Take("6-penalty");
    EXPECT_EQ(number->text.front(), '-');

    // ---- Hammer and wedge, in a new game scene as after a win.
    const engine::Handle<game::GameManager> first(gm);
    engine.scenes.LoadScene(content::kGameScene);
    ASSERT_TRUE(StepUntil(
        [&] {
            gm = engine.scenes.FindObjectOfType<game::GameManager>();
            return !first && gm && gm->lvlRefs;
        },
        600));
    // As at boot: the staged mission, not the start screen's brief, chooses the car.
    gm->startScreenController->gameObject().SetActive(false);
    {
        // A black sedan: the darkest paint there is still shows its door and window by the
        // player's torch.
        game::LevelCars m = Mission(game::BreakInStepType::breakWindow,
                                    game::OpenLidStepType::WedgeOpen, "SeatBoxTrio");
        m.car1.car = engine.templates.Find("Sedan");
        m.car1.carColorIndex = 2;
        ASSERT_NE(m.car1.car, nullptr);
        Stage(m);
    }
    ASSERT_TRUE(StepUntil([&] { return Holding(ToolType::Hammer); }, 600));
    Steps(40);
    game::CarWindow& glass = *gm->targetCar->door->window;
    const auto* head = Hand().activeTool->gameObject().GetComponent<engine::Collider>();
    // From low on the screen up to the glass, until the head meets it.
    const Vector3 pane = glass.col->bounds().center();
    finger.Press({kWidth * 0.5f, kHeight * 0.1f});
    Step();
    for (int i = 0; i < 240 && head->enabled(); ++i)
        AimTool(pane, 1);
    ASSERT_FALSE(head->enabled()) << "the hammer never reached the window";
    {
        const Pixels p = Take("4-hammer-window");
        ExpectToolDrawn(*Hand().activeTool, p, "4-hammer-window");
    }
    finger.Release();
    ASSERT_TRUE(StepUntil([&] { return glass.isBroken(); }, 60));
    {
        // The pane comes apart in pieces of glass.
        Steps(10);
        Take("4-window-shards");
        const auto* shards = glass.gameObject().GetComponent<content::GlassShards>();
        ASSERT_NE(shards, nullptr);
        EXPECT_TRUE(shards->flying());
    }

    // The screwdriver wedges itself into the lid.
    ASSERT_TRUE(StepUntil([&] { return Holding(ToolType::ScrewDriver); }, 600));
    auto* driver = static_cast<game::Screwdriver*>(Hand().GetTool(ToolType::ScrewDriver));
    ASSERT_TRUE(StepUntil([&] { return driver->readyToOpen; }, 120));
    // One lever drag part of the way.
    finger.Press({kWidth * 0.5f, kHeight * 0.6f});
    for (int i = 1; i <= 12; ++i) {
        Step();
        finger.MoveTo({kWidth * 0.5f, kHeight * (0.6f - 0.1f * i / 12)});
    }
    Step();
    {
        const Pixels p = Take("7-wedge-lid");
        ExpectToolDrawn(*driver, p, "7-wedge-lid");
    }
    finger.Release();
    Step();
}
