/*
 * Moves a hammer into and out of a window's collider and checks when the swing starts and when the
 * glass breaks. The hammer is a kinematic trigger body that goes only where a test puts it, and
 * contact is noticed while frames are stepped. The break comes well after the contact, so the
 * tests step past that delay before they count broken windows.
 */
#include "game/puzzles/Hammer.h"

#include <gtest/gtest.h>

#include <memory>

#include "DoorPuzzleScene.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/puzzles/CarWindow.h"

using engine::Vector3;
using game::CarWindow;
using game::Hammer;

namespace {

const Vector3 kGlassAt{0, 1, 0};
const Vector3 kAway{3, 1, 0};

// There is no transition back to Idle, so once triggered the animator stays in Swing and
// swinging() can still be asked after the clip has ended.
std::shared_ptr<const engine::AnimatorController> SwingController() {
    auto controller = std::make_shared<engine::AnimatorController>("Hammer");
    controller->AddTrigger("Swing");
    controller->AddState({.name = "Idle", .length = 1.0f, .loop = true});
    controller->AddState({.name = "Swing", .length = 1.0f});
    controller->AddTransition("Idle", "Swing",
                              {.conditions = {engine::AnimatorCondition::Trigger("Swing")}});
    return controller;
}

class HammerScene : public DoorPuzzleScene {
protected:
    Hammer* hammer = nullptr;
    CarWindow* window = nullptr;
    int broken = 0;

    void SetUp() override {
        DoorPuzzleScene::SetUp();
        auto& glass = Create("Window", kGlassAt);
        auto& col = glass.AddComponent<engine::BoxCollider>();
        col.size = {0.02f, 0.4f, 0.8f};
        window = &glass.AddComponent<CarWindow>();
        window->col = &col;
        window->WindowBroken = [this] { ++broken; };

        auto& tool = Create("Hammer", kAway);
        auto& body = tool.AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, so the hammer neither falls nor gets pushed between a
        // test's moves.
        body.isKinematic = true;
        body.useGravity = false;
        auto& trigger = tool.AddComponent<engine::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {0.1f, 0.1f, 0.1f};
        hammer = &tool.AddComponent<Hammer>();
        hammer->animator = &tool.AddComponent<engine::Animator>(SwingController());
        Frames(2);
    }
    void MoveHammer(Vector3 to) { hammer->transform().SetPosition(to); }
    bool swinging() const {
        return hammer->animator->GetCurrentAnimatorStateInfo(0).IsName("Swing");
    }
};

class HammerAgainstWindow : public HammerScene, public testing::WithParamInterface<bool> {};

}  // namespace

TEST_P(HammerAgainstWindow, SwingsAndBreaksTheGlassOnlyWhenItsColliderIsOn) {
    const bool armed = GetParam();
    // With its collider off the window cannot be touched, so the same moves must leave the hammer
    // idle and the glass whole.
    window->col->SetEnabled(armed);
    MoveHammer(kGlassAt);
    Frames(2);
    EXPECT_EQ(swinging(), armed);
    // Lifting the finger at once changes nothing: the hammer goes back to the air.
    MoveHammer(kAway);
    Frames(33);  // 0.55 s after the contact
    EXPECT_EQ(broken, 0);
    EXPECT_FALSE(window->isBroken());
    // These four frames bracket the break: it must not have come 33 frames after the hammer left,
    // and must have come by 37, roughly 0.6 s into the swing.
    Frames(4);
    EXPECT_EQ(broken, armed ? 1 : 0);
    EXPECT_EQ(window->isBroken(), armed);
    // The hammer's own collider goes off once it has swung, and stays on if there was nothing to
    // hit.
    EXPECT_EQ(hammer->GetComponent<engine::BoxCollider>()->enabled(), !armed);
}

INSTANTIATE_TEST_SUITE_P(Hammer, HammerAgainstWindow, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                             // gtest builds the test name from this text, which may hold only
                             // letters, digits and underscores.
                             return p.param ? "WindowArmed" : "WindowOff";
                         });

TEST_F(HammerScene, SecondTouchOfTheWindowStartsNoSecondSwing) {
    MoveHammer(kGlassAt);
    Frames(2);
    MoveHammer(kAway);
    Frames(2);
    MoveHammer(kGlassAt);  // the window is still whole and its collider on
    // Long enough for the first swing to land and for a second, had the second touch started one,
    // to land as well.
    Frames(80);
    EXPECT_EQ(broken, 1);
}

TEST_F(HammerScene, IgnoresWhatIsNotAWindow) {
    // Stands two units from the hammer's resting place, so contact begins with the move below and
    // not during SetUp.
    auto& wall = Create("Wall", kAway + Vector3{0, 0, 2});
    wall.AddComponent<engine::BoxCollider>();
    MoveHammer(wall.transform().position());
    // A full second, longer than the delay between a contact and a break.
    Frames(60);
    EXPECT_FALSE(swinging());
    EXPECT_TRUE(hammer->GetComponent<engine::BoxCollider>()->enabled());
}
