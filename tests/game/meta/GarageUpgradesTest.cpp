/*
 * Runs the garage upgrades inside a real engine: the price formula, the rebuilding of bought steps
 * when the scene loads, and the camera flight that reveals a new step. Load() builds the garage in
 * a registered scene and has it pick up the stored levels, so a test that needs bought steps
 * writes the prefs first. UpgradeSection then saves the new level at once and starts a flight,
 * which moves on only as frames are stepped. The tests compare stored levels, the levels in use,
 * the things shown and the camera's position.
 */
#include "game/meta/GarageUpgrades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GarageFixture.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/SceneManager.h"
#include "game/core/PrefKeys.h"

using namespace game;
using garage_fixture::kDt;

namespace {

class GarageUpgradesTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    garage_fixture::Garage garage;
    std::vector<int> steps{5, 5, 5};

    void Load() {
        const engine::Template& puff = garage_fixture::PuffTemplate(engine, &garage.puffsMade);
        // This runs during LoadSceneImmediate, not here. The garage is built before its data is
        // loaded, since loading switches the built things on and off.
        engine.scenes.registry().Add(1, "Game", [this, &puff](engine::Scene& s) {
            garage.Build(s, puff, steps);
            garage.upgrades->LoadGarageUpgradeData();
        });
        engine.scenes.LoadSceneImmediate(1);
        engine.Step(kDt);
    }
    // Reads the saved value, which can differ from upgrades->Level(): a saved 9 is used as 4.
    int StoredLevel(GarageUpgradeType type) {
        return ReadPref(engine.prefs(), UpgradeKey(PrefKeys::UpgradeLevel, type));
    }
    // The frame counts in the flight tests are tuned to the fixture's kDt; another step length
    // would shift them all.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kDt);
    }
    engine::Transform& Camera() { return garage.camera->transform(); }
};

bool Near(engine::Vector3 a, engine::Vector3 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f &&
           std::fabs(a.z - b.z) < 1e-4f;
}

}  // namespace

TEST_F(GarageUpgradesTest, PriceIsTheBaseFirstThenOneIncrementMoreRoundedHalfToEven) {
    Load();
    struct Case {
        int base;
        float mult;
        int level;
        int price;
    };
    // Level 0 costs the plain base and later levels cost base * (1 + mult), without growing
    // further: 100 at 0.5 is 150 at level 1 and still 150 at level 4. The two halves go opposite
    // ways, so rounding halves up would fail on 4.5.
    const Case cases[] = {
        {100, 0.5f, 0, 100}, {100, 0.5f, 1, 150}, {100, 0.5f, 4, 150},
        {250, 0.1f, 1, 275}, {5, 0.5f, 1, 8},  // 7.5 goes to the even 8
        {3, 0.5f, 2, 4},                       // 4.5 goes to the even 4
        {400, 0.0f, 3, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        garage.upgrades->incrementMult = c.mult;
        garage.upgrades->furnitureBasePrice = c.base;
        EXPECT_EQ(garage.upgrades->GetUpgradeCost(c.level, GarageUpgradeType::Furniture), c.price);
    }
    // Tools has a base price of its own, untouched by the Furniture prices set in the loop.
    EXPECT_EQ(garage.upgrades->GetUpgradeCost(0, GarageUpgradeType::Tools), 400);
}

TEST_F(GarageUpgradesTest, SceneStartRebuildsTheBoughtStepsInOrder) {
    // Level 2 means that the steps with index 0 and 1 are bought, so the thing at index 2 must
    // stay hidden.
    WritePref(engine.prefs(), UpgradeKey(PrefKeys::UpgradeLevel, GarageUpgradeType::Decor), 2);
    WritePref(engine.prefs(), UpgradeKey(PrefKeys::UpgradeLevel, GarageUpgradeType::Tools), 1);
    Load();
    // Decor's second step shows its thing and takes the first step's away again.
    EXPECT_FALSE(garage.Thing(GarageUpgradeType::Decor, 0).activeSelf());
    EXPECT_TRUE(garage.Thing(GarageUpgradeType::Decor, 1).activeSelf());
    EXPECT_FALSE(garage.Thing(GarageUpgradeType::Decor, 2).activeSelf());
    EXPECT_FALSE(garage.Thing(GarageUpgradeType::Furniture, 0).activeSelf());
    EXPECT_TRUE(garage.Thing(GarageUpgradeType::Tools, 0).activeSelf());
    EXPECT_FALSE(garage.Thing(GarageUpgradeType::Tools, 1).activeSelf());
    // Steps restored on loading appear without the effect; a puff goes with a step bought during
    // play.
    EXPECT_EQ(garage.puffsMade, 0);
}

TEST_F(GarageUpgradesTest, HandEditedLevelsOutsideTheListAreLoggedAndKept) {
    // The capture has to exist before Load(), because the errors are logged while the scene loads.
    engine::LogCapture log(engine.log);
    WritePref(engine.prefs(), UpgradeKey(PrefKeys::UpgradeLevel, GarageUpgradeType::Furniture), 9);
    WritePref(engine.prefs(), UpgradeKey(PrefKeys::UpgradeLevel, GarageUpgradeType::Tools), -3);
    Load();
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "Furniture_Level is 9"));
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "Tools_Level is -3"));
    // Everything up to the top level stands; the stored values are not rewritten.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(garage.Thing(GarageUpgradeType::Furniture, i).activeSelf()) << i;
    EXPECT_FALSE(garage.Thing(GarageUpgradeType::Furniture, 4).activeSelf());
    // The level in use is clamped, 9 to 4 and -3 to 0, while the prefs keep what was written.
    EXPECT_EQ(garage.upgrades->Level(GarageUpgradeType::Furniture), 4);
    EXPECT_EQ(garage.upgrades->Level(GarageUpgradeType::Tools), 0);
    EXPECT_EQ(StoredLevel(GarageUpgradeType::Furniture), 9);
    EXPECT_EQ(StoredLevel(GarageUpgradeType::Tools), -3);
    // A section at its top level has nothing to apply.
    garage.upgrades->UpgradeSection(GarageUpgradeType::Furniture);
    EXPECT_EQ(StoredLevel(GarageUpgradeType::Furniture), 9);
    EXPECT_FALSE(garage.upgrades->IsFlying());
}

TEST_F(GarageUpgradesTest, CameraFliesToTheStepRevealsItWithAPuffAndComesBack) {
    Load();
    // Copies, because Camera() hands out the live transform, which is about to move.
    const engine::Vector3 home = Camera().position();
    const engine::Quaternion homeRot = Camera().rotation();
    engine::GameObject& thing = garage.Thing(GarageUpgradeType::Tools, 0);
    const engine::Transform& pose = *garage.upgrades->toolsObjects[0].cameraLerpPoint;

    garage.upgrades->UpgradeSection(GarageUpgradeType::Tools);
    // Saved at once, before the camera has moved.
    EXPECT_EQ(StoredLevel(GarageUpgradeType::Tools), 1);
    EXPECT_TRUE(garage.upgrades->IsFlying());
    // Frames since the purchase at the checks: 30 on the way out, 65 arrived, 115 still holding,
    // 195 back home.
    Frames(30);
    // Half-way out: between the two poses, the new thing not there yet.
    EXPECT_FALSE(Near(Camera().position(), home));
    EXPECT_FALSE(Near(Camera().position(), pose.position()));
    EXPECT_FALSE(thing.activeSelf());
    Frames(35);
    EXPECT_TRUE(Near(Camera().position(), pose.position()));
    EXPECT_TRUE(thing.activeSelf());
    EXPECT_TRUE(
        thing.GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("BounceIn"));
    ASSERT_TRUE(garage.upgrades->poofVFX);
    EXPECT_TRUE(Near(garage.upgrades->poofVFX->transform().position(),
                     garage.upgrades->toolsObjects[0].vfxSpawnPoint->position()));
    EXPECT_EQ(garage.puffsMade, 1);
    // It holds the pose for a second, then returns.
    Frames(50);
    EXPECT_TRUE(Near(Camera().position(), pose.position()));
    Frames(80);
    EXPECT_TRUE(Near(Camera().position(), home));
    EXPECT_FALSE(garage.upgrades->IsFlying());
    const engine::Quaternion back = Camera().rotation();
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; its
    // absolute value is compared.
    EXPECT_NEAR(std::fabs(glm::dot(back, homeRot)), 1.0f, 1e-5f);

    // The next step reuses the puff.
    garage.upgrades->UpgradeSection(GarageUpgradeType::Tools);
    // Enough for the second flight to arrive and reveal its thing, as 65 frames were for the
    // first.
    Frames(70);
    EXPECT_TRUE(garage.Thing(GarageUpgradeType::Tools, 1).activeSelf());
    EXPECT_EQ(garage.puffsMade, 1);
}

TEST_F(GarageUpgradesTest, AStepBoughtMidFlightShowsTheFirstAndReturnsToTheOriginalPose) {
    Load();
    const engine::Vector3 home = Camera().position();
    garage.upgrades->UpgradeSection(GarageUpgradeType::Decor);
    Frames(20);
    // At frame 20 the camera is still on its way and Decor's thing is not due yet. Buying again
    // shows it at once, so the interrupted step is not lost.
    garage.upgrades->UpgradeSection(GarageUpgradeType::Furniture);
    EXPECT_TRUE(garage.Thing(GarageUpgradeType::Decor, 0).activeSelf());
    Frames(200);
    EXPECT_TRUE(garage.Thing(GarageUpgradeType::Furniture, 0).activeSelf());
    // The second flight began away from home. Had it taken its own starting point as home, the
    // camera would end up there instead.
    EXPECT_TRUE(Near(Camera().position(), home));
    EXPECT_EQ(StoredLevel(GarageUpgradeType::Decor), 1);
    EXPECT_EQ(StoredLevel(GarageUpgradeType::Furniture), 1);
}
