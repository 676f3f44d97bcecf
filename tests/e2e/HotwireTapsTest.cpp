#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/hotwire/HackButton.h"
#include "game/hotwire/HotwireController.h"
#include "game/hotwire/HotwireView.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/hotwire/StepView.h"
#include "game/hotwire/SwitchToggle.h"

// The hotwire box of the real game scene, played with a finger's taps.

namespace {

using game::GameEvents;

class HotwireTaps : public HeadlessGame {
protected:
    game::HotwireView* view = nullptr;
    game::PuzzleBox* box = nullptr;

    // A mission straight from the door to a box of shuffled icons, three of its four steps
    // done with a tap; the player stands before the box with its timeline showing.
    void ReachTheBox() {
        game::GameManager& g = Boot();
        game::LevelCars m = data.groupA.GetMission(0);
        m.wheelFixStep = game::WheelFixStep::None;
        m.breakInStep = game::BreakInStepType::None;
        m.openLidStep = game::OpenLidStepType::None;
        m.puzzleBoxPrefab = engine.templates.Find("SeatBoxJumble4Open");
        m.IgnitionStep = game::IgnitionStepType::None;
        GameEvents::Publish(
            GameEvents::CarSelected{m.car1.car, m, m.car1.carColorIndex, m.car1.carReward});
        g.missionBriefController->missionData = m;
        GameEvents::Publish(GameEvents::MissionBriefClosed{m});
        int reached = 0;
        GameEvents::Receive<GameEvents::ReachedCableBox>()->Subscribe([&] { ++reached; }).Release();
        RunUntil([&] { return reached > 0; });
        Seconds(0.5f);
        view = g.hotWireController->view.get();
        box = g.puzzleBox.get();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->jumbleSteps);
        ASSERT_EQ(view->steps.size(), 4u);
    }
    // Where a finger taps the part that does the step shown at `place` of the timeline, or
    // nothing for a part that is not tapped (a fuse is dragged).
    std::optional<engine::Vector2> TapPoint(std::size_t place) {
        for (const game::HighjackStep& step : box->steps) {
            if (step.view.get() != view->steps[place].get() || !step.answerGO)
                continue;
            const engine::Collider* collider = nullptr;
            if (auto* button = step.answerGO->GetComponent<game::HackButton>())
                collider = button->touchCollider.get();
            if (auto* flip = step.answerGO->GetComponent<game::SwitchToggle>())
                collider = flip->touchCollider.get();
            if (!collider)
                return std::nullopt;
            const engine::Vector3 p =
                engine::Camera::main(engine)->WorldToScreenPoint(collider->bounds().center());
            return engine::Vector2(p.x, p.y);
        }
        return std::nullopt;
    }
    std::size_t Tapped() const {
        std::size_t n = 0;
        for (const auto& icon : view->steps)
            n += icon->isSelected ? 1 : 0;
        return n;
    }
};

}  // namespace

// Two taps two frames apart, the second swapping an icon that the first swap is still moving:
// every slot of the timeline ends with exactly one icon, the one the list puts there.
TEST_F(HotwireTaps, TwoFastTapsOnSwappedIconsLeaveOneIconInEverySlot) {
    ReachTheBox();
    if (HasFatalFailure())
        return;
    // The first tap's icon swaps with the one at the front; the second tap either moves that
    // pushed-aside icon on, or swaps another icon into the place it was pushed to.
    std::optional<engine::Vector2> first;
    std::optional<engine::Vector2> second;
    if (TapPoint(0)) {
        for (std::size_t place = 1; place < view->steps.size() && !first; ++place)
            first = TapPoint(place);
        second = TapPoint(0);  // read before the swap: the icon that will be pushed aside
    } else {
        first = TapPoint(1);
        for (std::size_t place = 2; place < view->steps.size() && !second; ++place)
            second = TapPoint(place);
    }
    ASSERT_TRUE(first && second) << "no two tapped steps in the order this test needs";

    Tap(*first);
    ASSERT_EQ(Tapped(), 1u) << "the first tap reached its part";
    Tap(*second);
    ASSERT_EQ(Tapped(), 2u) << "the second tap reached its part";
    Seconds(1);

    for (std::size_t i = 0; i < view->steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view->steps[i]->transform().parent(), &view->stepSlots[i]->transform());
        EXPECT_EQ(view->steps[i]->transform().localPosition(), engine::Vector3(0, 0, 0));
        int icons = 0;
        for (int c = 0; c < view->stepSlots[i]->transform().childCount(); ++c)
            icons +=
                view->stepSlots[i]->transform().GetChild(c).GetComponent<game::StepView>() ? 1 : 0;
        EXPECT_EQ(icons, 1);
    }
}
