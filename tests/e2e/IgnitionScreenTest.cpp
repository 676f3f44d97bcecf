/*
 * Puts the player straight at the ignition of the first car, without playing the steps before it,
 * and photographs two of its puzzles in close-up. Arrive sets up the ignition, the pose and the
 * camera, each test then brings its parts into the wanted state and lets frames pass, and Shoot
 * saves and checks the picture. Boot must have run first, since Arrive takes the car and the
 * player from the game manager.
 */
#include <filesystem>
#include <string>

#include "common/OffscreenStreet.h"
#include "common/ScreenPixels.h"
#include "TouchSize.h"
#include "common/TempDir.h"
#include "engine/render/Camera.h"
#include "game/heist/Car.h"
#include "game/heist/PlayerController.h"
#include "game/heist/ToolsHolder.h"
#include "game/hotwire/Cable.h"
#include "game/hotwire/CableTrigger.h"
#include "game/hotwire/CablesPuzzle.h"
#include "game/puzzles/IgnitionBox.h"
#include "game/puzzles/Screwdriver.h"

namespace fs = std::filesystem;

// The player at the ignition of the first mission's car, for each kind that shows parts.
class IgnitionScreen : public OffscreenStreet {
protected:
    game::IgnitionBox* box = nullptr;
    game::PlayerController* player = nullptr;

    // The ignition is initialised for its kind before ReachedIgnition is published, so whoever
    // receives that event finds the parts already chosen. `pose` is the spot in the car from which
    // the player looks at them.
    void Arrive(game::IgnitionStepType type, engine::Transform& pose) {
        box = gm->targetCar->ignition.get();
        ASSERT_NE(box, nullptr);
        player = gm->player.get();
        ASSERT_NE(player, nullptr);
        box->Init(type, gm->targetCar, game::Difficulty::Medium);
        game::GameEvents::Publish(game::GameEvents::TurnOffWheel{});
        player->SetPlayerTransform(pose);
        if (player->camHolder)
            player->camHolder->SetLocalEulerAngles({5, 0, 0});
        engine::Camera* camera = engine::Camera::main(engine);
        // The parts are very near the eye, and whatever lies closer than the near plane is cut
        // from the picture.
        camera->nearClipPlane = 0.01f;
        camera->farClipPlane = 10;
        game::GameEvents::Publish(game::GameEvents::ReachedIgnition{});
    }
    const testutil::TempDir shots{"joyride-ignition", true};

    // Renders one frame, because the picture is taken during it. The brightness is that of the
    // whole picture.
    void Shoot(const char* name) {
        const fs::path png = shots.path() / name;
        window->RequestScreenshot(png.string());
        Frame();
        EXPECT_EQ(window->screenshotError(), "");
        EXPECT_TRUE(fs::exists(png)) << png;
        // The work lamp and the dashboard keep the close-up readable, not parts in the dark.
        EXPECT_GT(LoadPixels(png).Brightness(), 0.2f) << name;
    }
};

TEST_F(IgnitionScreen, CutCablesBeingJoined) {
    Boot(540, 960);
    if (IsSkipped())
        return;
    Arrive(game::IgnitionStepType::Wires, *gm->targetCar->ignition->digitalCablesPos);
    for (int i = 0; i < 200; ++i)  // the cover falls, the tubes come on
        Frame();
    game::CablesPuzzle& cables = *box->ignitionCables;
    std::vector<game::Cable*> all;
    for (const auto& c : cables.cables)
        all.push_back(c.get());
    const engine::Camera& camera = *engine::Camera::main(engine);
    // A finger finds each cable to cut, then each loose end to join.
    for (game::Cable* c : all) {
        // Measured while the cables are still whole; the loose ends are measured after the cut.
        const auto* col = c->gameObject().GetComponent<engine::Collider>();
        ASSERT_NE(col, nullptr);
        EXPECT_GE(TouchSizeOnReference(camera, *col), kLeastTouchSize) << "a cable";
    }
    for (game::Cable* c : all)
        c->Cut();
    for (int i = 0; i < 30; ++i)
        Frame();
    std::vector<game::CableTrigger*> ends;
    cables.gameObject().GetComponentsInChildren(ends);
    for (game::CableTrigger* end : ends) {
        const auto* col = end->gameObject().GetComponent<engine::Collider>();
        ASSERT_NE(col, nullptr);
        EXPECT_GE(TouchSizeOnReference(camera, *col), kLeastTouchSize) << "a loose end";
    }
    // `held` is the upper end of the first cable and `target` the lower end of the second, so the
    // two belong to different cables. The offset between them is given in the target's parent
    // space, so it follows the tilt and scale of the box.
    game::CableTrigger* held = nullptr;
    game::CableTrigger* target = nullptr;
    for (game::CableTrigger* end : ends) {
        if (end->cable.get() == all.front() && !end->Bottom())
            held = end;
        if (end->cable.get() == all[1] && end->Bottom())
            target = end;
    }
    ASSERT_TRUE(held && target);
    // Held a little above and beside the other cable's bottom end, about to touch it.
    held->transform().SetPosition(target->transform().position() +
                                  target->transform().parent()->TransformVector({0.03f, 0.05f, 0}));
    for (int i = 0; i < 40; ++i)
        Frame();
    Shoot("joyride-ignition-cables.png");
}

TEST_F(IgnitionScreen, ScrewdriverInTheKeyHole) {
    Boot(540, 960);
    if (IsSkipped())
        return;
    Arrive(game::IgnitionStepType::ScrewdriverKey, *gm->targetCar->ignition->keyJammingPos);
    game::ToolsHolder& hand = *player->toolsHolder;
    // The hand returns tools by their base type; the cast gives null if the tool is absent or of
    // another class.
    auto* driver = dynamic_cast<game::Screwdriver*>(hand.GetTool(game::ToolType::ScrewDriver));
    ASSERT_NE(driver, nullptr);
    driver->model->SetLocalEulerAngles({-20, 0, 0});
    driver->distanceFromCam = 0.1f;
    driver->transform().SetLocalScale(engine::Vector3(0.5f));
    hand.SetActiveTool(game::ToolType::ScrewDriver, player->landingPosIgnition);
    // Called directly in place of the player's gesture, once the driver is posed and active in the
    // hand. The frames after it give the driver time to become ready, which is checked before the
    // picture is taken.
    driver->Jam();
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_TRUE(driver->readyForIgnition);
    Shoot("joyride-ignition-keyhole.png");
}
