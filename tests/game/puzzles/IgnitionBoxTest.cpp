/*
 * Checks an ignition box that holds three puzzles and puts one of them to use for a mission. The
 * tests call Init with a step type, and most then publish bus messages and read the outcome from
 * the scene: the cover, the steering wheel or the mission's result. SetUp wires car and box by
 * hand but leaves Init to the test, which picks the type. The bus has to exist before either of
 * them listens on it.
 */
#include "game/puzzles/IgnitionBox.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/OneScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/heist/Car.h"
#include "game/hotwire/CablesPuzzle.h"
#include "game/puzzles/IgnitionHack.h"
#include "game/puzzles/IgnitionJam.h"

using E = game::GameEvents;
using game::IgnitionStepType;

// A car with a steering wheel and its ignition box holding all three puzzles, each shown.
class IgnitionBoxTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::Engine engine{engine::Engine::Options{}};
    engine::Scene* scene = nullptr;
    game::Car* car = nullptr;
    engine::GameObject* wheel = nullptr;
    game::IgnitionBox* box = nullptr;
    engine::Rigidbody* cover = nullptr;
    // A list and not a flag, so a second result would show as well as the first.
    std::vector<bool> gameOvers;

    void SetUp() override {
        E::Init();
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");
        engine::GameObject& root = scene->CreateGameObject("Car");
        car = &root.AddComponent<game::Car>();
        wheel = &scene->CreateGameObject("SteeringWheel", &root.transform());
        car->steeringWheel = wheel;

        engine::GameObject& ignition = scene->CreateGameObject("Ignition", &root.transform());
        box = &ignition.AddComponent<game::IgnitionBox>();
        box->ignitionJam = &Part(ignition, "KeyHole").AddComponent<game::IgnitionJam>();
        box->ignitionHack = &Part(ignition, "Panel").AddComponent<game::IgnitionHack>();
        engine::GameObject& cables = Part(ignition, "Cables");
        box->ignitionCables = &cables.AddComponent<game::CablesPuzzle>();
        engine::GameObject& lid = scene->CreateGameObject("Cover", &cables.transform());
        cover = &lid.AddComponent<engine::Rigidbody>();
        // A kinematic body is not moved by forces, so the cover stays shut; the tests take the
        // flag turning false as the cover opening.
        cover->isKinematic = true;
        lid.AddComponent<engine::BoxCollider>();
        box->ignitionCables->lidRbody = cover;
        box->keyJammingPos = &Part(ignition, "KeyJammingPos").transform();
        box->digitalCablesPos = &Part(ignition, "DigitalCablesPos").transform();
        box->hackPhonePos = &Part(ignition, "HackPhonePos").transform();

        E::Receive<E::GameOver>()
            ->Subscribe([this](const E::GameOver& m) { gameOvers.push_back(m.win); })
            .Release();
    }
    void TearDown() override { E::Dispose(); }

    // Parts get no offset, since the tests compare which transform is returned and not where it
    // is.
    engine::GameObject& Part(engine::GameObject& parent, const char* name) {
        return scene->CreateGameObject(name, &parent.transform());
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kFrame);
    }
};

TEST_F(IgnitionBoxTest, InitShowsOnlyTheMissionsPuzzleAndNamesItsCameraPosition) {
    struct Case {
        IgnitionStepType type;
        bool jam, hack, cables;
        engine::Transform* camera;
    };
    // The three camera positions are separate objects, so a mix-up between types fails. None has
    // no puzzle to look at and expects null.
    const Case cases[] = {
        {IgnitionStepType::Wires, false, false, true, box->digitalCablesPos.get()},
        {IgnitionStepType::ScrewdriverKey, true, false, false, box->keyJammingPos.get()},
        {IgnitionStepType::CircleHack, false, true, false, box->hackPhonePos.get()},
        {IgnitionStepType::None, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The same box goes through all four types, so Init has to bring back what an earlier case
        // hid: Wires switches the key hole off, and ScrewdriverKey needs it on again.
        box->Init(c.type, car, game::Difficulty::Medium);
        EXPECT_EQ(box->type, c.type);
        EXPECT_EQ(box->car.get(), car);
        EXPECT_EQ(box->ignitionJam->gameObject().activeSelf(), c.jam);
        EXPECT_EQ(box->ignitionHack->gameObject().activeSelf(), c.hack);
        EXPECT_EQ(box->ignitionCables->gameObject().activeSelf(), c.cables);
        EXPECT_EQ(box->GetCamPosition().get(), c.camera);
    }
}

TEST_F(IgnitionBoxTest, AWiredIgnitionOpensItsCoverOnArrivalNotAtInit) {
    box->Init(IgnitionStepType::Wires, car, game::Difficulty::Medium);
    // A full second passes with the cover still fixed, so Init does not start the opening with a
    // short delay either.
    Step(60);
    EXPECT_TRUE(cover->isKinematic);
    E::Publish(E::ReachedIgnition{});
    // Leaves a third of a second for the cover to come loose after the message.
    Step(20);
    EXPECT_FALSE(cover->isKinematic);
}

TEST_F(IgnitionBoxTest, ArrivalOpensNoCoverForTheOtherKinds) {
    box->Init(IgnitionStepType::ScrewdriverKey, car, game::Difficulty::Medium);
    // The box's Init also initialises the chosen puzzle, without waiting for the arrival.
    EXPECT_TRUE(box->ignitionJam->initialized);
    E::Publish(E::ReachedIgnition{});
    Step(20);
    EXPECT_TRUE(cover->isKinematic);
}

TEST_F(IgnitionBoxTest, TheSteeringWheelGivesWayOnlyToTheHackPhone) {
    for (const IgnitionStepType type : {IgnitionStepType::CircleHack, IgnitionStepType::Wires,
                                        IgnitionStepType::ScrewdriverKey, IgnitionStepType::None}) {
        SCOPED_TRACE(static_cast<int>(type));
        E::Init();  // a fresh bus: one box listening per case
        wheel->SetActive(type == IgnitionStepType::CircleHack);  // the opposite of the outcome
        box->Init(type, car, game::Difficulty::Medium);
        E::Publish(E::TurnOffWheel{});
        // For the other types the wheel was off beforehand and has to end up on, so a handler that
        // merely did nothing for them would not be enough unless Init had shown the wheel.
        EXPECT_EQ(wheel->activeSelf(), type != IgnitionStepType::CircleHack);
    }
}

TEST_F(IgnitionBoxTest, EachCompletedIgnitionStepWinsTheMission) {
    box->Init(IgnitionStepType::CircleHack, car, game::Difficulty::Hard);
    E::Publish(E::IgnitionStepComplete{});
    // Comparing the whole list checks the count too: one result, and it is a win.
    EXPECT_EQ(gameOvers, std::vector<bool>{true});
    // The mission has its result: a second completion is not carried.
    E::Publish(E::IgnitionStepComplete{});
    EXPECT_EQ(gameOvers, std::vector<bool>{true});
}
