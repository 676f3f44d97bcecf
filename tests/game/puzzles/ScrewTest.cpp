/*
 * Checks how a single screw comes loose: contact time with the screwdriver adds up over separate
 * touches, and at unscrewTime the screw is released to physics, leaves the puzzle's list and is
 * announced once. Both tests move objects straight onto a screw and let frames pass so that the
 * trigger contacts register.
 */
#include "game/puzzles/Screw.h"

#include "LidScene.h"

using ScrewTest = LidScene;

TEST_F(ScrewTest, ContactTimeSumsOverSeparateTouches) {
    puzzle->Init(game::OpenLidStepType::Screws);
    TakeOutScrewdriver();
    game::Screw& screw = *screws[0];
    const engine::Quaternion seated = screw.transform().rotation();

    TouchScrew(0);
    Wait(1.5f);
    EXPECT_TRUE(screw.beingUnscrewed);
    EXPECT_TRUE(driver->canRotate);
    TouchScrew(-1);
    Wait(0.5f);
    EXPECT_FALSE(screw.beingUnscrewed);
    EXPECT_FALSE(driver->canRotate);
    const float afterFirst = screw.secondsOnScrewDriver;
    EXPECT_NEAR(afterFirst, 1.5f, 0.05f);
    EXPECT_FALSE(engine::math::Equals(screw.transform().rotation(), seated));

    // Two more touches bring it to just under 4 s: still in.
    for (int touch = 0; touch < 2; ++touch) {
        TouchScrew(0);
        Wait(1.2f);
        TouchScrew(-1);
        Wait(0.3f);
    }
    EXPECT_NEAR(screw.secondsOnScrewDriver, 3.9f, 0.05f);
    // At 1.5 + 1.2 + 1.2 = 3.9 s the body is still held.
    EXPECT_TRUE(screw.rBody->isKinematic);
    EXPECT_EQ(unscrewed, 0);

    TouchScrew(0);
    Wait(0.2f);
    EXPECT_GE(screw.secondsOnScrewDriver, screw.unscrewTime);
    // The touch lasts 12 frames but only about 6 are missing, so this bound also shows that
    // counting stops once the screw is out.
    EXPECT_LT(screw.secondsOnScrewDriver, screw.unscrewTime + 2 * kFrame);
    EXPECT_FALSE(screw.rBody->isKinematic);
    EXPECT_TRUE(screw.rBody->useGravity);
    EXPECT_EQ(unscrewed, 1);
    EXPECT_EQ(puzzle->screws.size(), 3u);
    EXPECT_TRUE(lidsRemoved.empty());
}

TEST_F(ScrewTest, TheScrewdriverIsNotTheOnlyThingThatTouchesAScrewButTheOnlyOneThatTurnsIt) {
    puzzle->Init(game::OpenLidStepType::Screws);
    engine::GameObject& stranger = scene->CreateGameObject("Stranger");
    // Another trigger centred on the screw, while the screwdriver stays hidden; the count must
    // remain exactly zero.
    stranger.AddComponent<engine::SphereCollider>().isTrigger = true;
    stranger.transform().SetPosition(screws[1]->transform().position());
    Wait(1);
    EXPECT_FALSE(screws[1]->beingUnscrewed);
    EXPECT_EQ(screws[1]->secondsOnScrewDriver, 0.0f);
}
