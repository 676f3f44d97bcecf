/*
 * Builds each car template in an empty scene and checks what the heist and the getaway take from
 * it: assigned references, getaway parts that start switched off, cameras and work positions that
 * face their subject, and a door that swings. The fixture installs the content and makes a new car
 * for every test. Some tests just read the car, against its model's measures where needed; the
 * others set a break-in step and call Init and then InitializeSteps before they look at the door.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/OneScene.h"
#include "content/GameContent.h"
#include "content/models/CarModels.h"
#include "engine/anim/Animator.h"
#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/getaway/WheelRotator.h"
#include "game/heist/Car.h"
#include "game/heist/Door.h"
#include "game/puzzles/CarWindow.h"
#include "game/puzzles/DoorLock.h"

namespace {

using engine::Vector3;

constexpr int kEmptyScene = 40;

// The parameter is used to find both the template and the model's measures, so a car needs the
// same name in both places.
class CarTemplates : public ::testing::TestWithParam<const char*> {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    content::GameContent data;
    game::Car* car = nullptr;
    const content::CarModelSpec* model = nullptr;

    void SetUp() override {
        // Fills the engine's templates from `data`, so it has to come before Find.
        content::Install(engine, data, content::DefaultDataDir());
        game::GameEvents::Init();
        engine::Scene& scene = testutil::LoadEmptyScene(engine, kEmptyScene, "CarYard");
        const engine::Template* tmpl = engine.templates.Find(GetParam());
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests use `car` and
        // `model` without checking them again. TearDown still runs and disposes of the events.
        ASSERT_NE(tmpl, nullptr);
        car = scene.Instantiate(*tmpl).GetComponent<game::Car>();
        ASSERT_NE(car, nullptr);
        model = content::FindCarModel(GetParam());
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override { game::GameEvents::Dispose(); }

    // Degrees between where `pose` looks and the direction to `target`.
    static float AngleTo(const engine::Transform& pose, Vector3 target) {
        // 0 is a pose looking straight at the target; distance plays no part.
        return engine::math::Angle(pose.forward(), target - pose.position());
    }
    // Measured from the bounds of the mesh under the hinge, so the result moves as the door swings
    // while the hinge itself stays in place.
    Vector3 DoorCentre() const {
        return car->door->doorHinge->GetChild(0)
            .GetComponent<engine::MeshRenderer>()
            ->bounds()
            .center();
    }
};

// The last argument makes the car's name part of the test's name. gtest accepts letters, digits
// and underscores there and wants no name twice, so a new template name must keep to that.
INSTANTIATE_TEST_SUITE_P(Models, CarTemplates, ::testing::Values("Hatchback", "Sedan", "MuscleCar"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });

}  // namespace

TEST_P(CarTemplates, CarriesEveryAuthoredReference) {
    const game::Car& c = *car;
    EXPECT_GT(c.alarmTime, 0);
    EXPECT_FALSE(c.carDetails.CarInfoName.empty());
    EXPECT_GE(c.carColors.size(), 4u);
    EXPECT_LE(c.carColors.size(), 6u);
    // The order counts as well: the first renderer takes the paint and is the body that the
    // getaway wobbles, as later tests check.
    ASSERT_EQ(c.carPartRenderers.size(), 2u);
    for (const auto& r : c.carPartRenderers)
        EXPECT_TRUE(r);
    EXPECT_TRUE(c.animator && c.carAudioSource && c.doorOpeningAudio && c.doorOpenVFX);
    ASSERT_TRUE(c.door);
    EXPECT_TRUE(c.door->doorHinge && c.door->window && c.door->doorLock && c.door->col);
    EXPECT_NE(c.door->window->GetComponent<engine::MeshRenderer>(), nullptr) << "the glass";
    // Under the hinge, so that the lock swings with the door.
    EXPECT_TRUE(c.door->doorLock->gameObject().transform().IsChildOf(*c.door->doorHinge));
    EXPECT_TRUE(c.door->doorLock->carAudioSource == c.carAudioSource);
    EXPECT_TRUE(c.steeringWheel);
    const game::NavigationPositions& nav = c.carPositions;
    EXPECT_TRUE(nav.wheelFix && nav.outsideDoor && nav.underDriverSide && nav.wedgingPosition &&
                nav.closerToBox && c.puzzleBoxPosition);

    const auto& states = c.animator->runtimeAnimatorController();
    // Each name must exist twice in the controller, as a state and as a parameter.
    for (const char* state : {"OpenDoor", "CloseDoor"}) {
        EXPECT_GE(states->FindState(state), 0) << state;
        EXPECT_GE(states->FindParameter(state), 0) << state;
    }
}

TEST_P(CarTemplates, GetawayReferencesStartSwitchedOff) {
    const game::OutroReferences& o = car->outroReferences;
    // Switched off but with a speed already set, so enabling the component is enough to turn the
    // wheel.
    for (const auto* wheel : {&o.wheelFL, &o.wheelFR, &o.wheelRL, &o.wheelRR}) {
        ASSERT_TRUE(*wheel);
        EXPECT_FALSE((*wheel)->enabled());
        EXPECT_NE((*wheel)->rotationSpeed, Vector3(0));
    }
    EXPECT_NE(o.garageWheelSpeed, Vector3(0));
    for (const auto* smoke : {&o.tireScreechRL, &o.tireScreechRR}) {
        ASSERT_TRUE(*smoke);
        EXPECT_FALSE((*smoke)->isPlaying());
        EXPECT_NE((*smoke)->gameObject().GetComponentInChildren<engine::TrailRenderer>(), nullptr);
    }
    for (const auto* cam : {&o.overheadCamera, &o.wheelCamera, &o.sideCamera, &o.frontCamera,
                            &o.backCamera, &o.garageCam}) {
        ASSERT_TRUE(*cam);
        EXPECT_FALSE((*cam)->enabled());
        // A wide limit: the car's origin has to lie roughly ahead of the camera, not in the middle
        // of the picture.
        EXPECT_LT(AngleTo((*cam)->transform(), car->transform().position()), 40.0f)
            << (*cam)->gameObject().name() << " films the car";
    }
    EXPECT_TRUE(o.garageCamEndPos);
    // The getaway wobbles the last object tagged "CarGO" among the first child's children.
    const engine::GameObject* body = nullptr;
    // No break on a match, because the last tagged child is the one that counts.
    for (const auto& child : car->gameObject().children().front()->children()) {
        if (child->CompareTag("CarGO"))
            body = child.get();
    }
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetComponent<engine::MeshRenderer>(), car->carPartRenderers[0].get());
}

TEST_P(CarTemplates, WorkPositionsLookAtWhatThePlayerWorksOn) {
    const game::NavigationPositions& nav = car->carPositions;
    EXPECT_LT(AngleTo(*nav.outsideDoor, DoorCentre()), 15.0f);
    const Vector3 box = car->puzzleBoxPosition->position();
    EXPECT_LT(AngleTo(*nav.underDriverSide, box), 15.0f);
    EXPECT_LT(AngleTo(*nav.wedgingPosition, box), 15.0f);
    const Vector3 wheel = car->outroReferences.wheelFL->transform().position();
    EXPECT_LT(AngleTo(*nav.wheelFix, wheel), 10.0f);
    // Every pose stands outside the car on the driver's side (-X).
    for (const auto* pose :
         {&nav.outsideDoor, &nav.underDriverSide, &nav.wedgingPosition, &nav.wheelFix})
        EXPECT_LT((*pose)->localPosition().x, -model->width * 0.5f) << (*pose)->gameObject().name();
    // The seat box stands on the floor under the driver's seat, behind the door.
    const Vector3 place = car->puzzleBoxPosition->localPosition();
    EXPECT_GT(place.z, model->doorRear);
    EXPECT_LT(place.z, model->doorFront);
}

TEST_P(CarTemplates, OpenedCarSwingsItsDoorOpenBeforeReportingIt) {
    int opened = 0;
    float angleAtReport = 0;
    // Subscribed before the door is opened, and the angle is taken inside the callback, since it
    // has to be the angle at the moment of the report.
    game::GameEvents::Receive<game::GameEvents::DoorOpened>()
        ->Subscribe([&] {
            ++opened;
            angleAtReport = car->door->doorHinge->localEulerAngles().y;
        })
        .Release();
    car->breakInStep = game::BreakInStepType::None;
    // The 1 picks the paint, which is compared with `paints[1]` below.
    car->Init(game::LevelCars{}, 1, 100);
    car->InitializeSteps();
    // With no break-in step, neither the door nor the window has its collider on.
    EXPECT_FALSE(car->door->col->enabled());
    EXPECT_FALSE(car->door->window->col->enabled());
    EXPECT_EQ(car->carPartRenderers[0]->sharedMaterial()->color, model->paints[1]);
    car->CarOpened();
    // Stops at the frame that brings the report, or gives up after two seconds.
    for (int i = 0; i < 120 && opened == 0; ++i)
        engine.Step(1.0f / 60);
    ASSERT_EQ(opened, 1);
    EXPECT_GT(angleAtReport, 55.0f) << "the door has swung out";
    EXPECT_LT(angleAtReport, 90.0f);
    // Swinging out: the door's rear edge goes away from the car's side.
    EXPECT_LT(DoorCentre().x, -model->width * 0.5f - 0.2f);

    car->CloseDoor();
    // One frame is enough to bring the hinge back to 0, so closing does not take the time that
    // opening does.
    engine.Step(1.0f / 60);
    EXPECT_NEAR(car->door->doorHinge->localEulerAngles().y, 0, 1e-3f);
}

TEST_P(CarTemplates, SlimJimMissionOpensTheSeamOnly) {
    car->breakInStep = game::BreakInStepType::SlimJim;
    car->Init(game::LevelCars{}, 0, 100);
    car->InitializeSteps();
    // The reverse of the test above for the door: its collider is on for this step while the
    // window's stays off. The lock already counts as unlocked, so nothing has to be picked first.
    EXPECT_TRUE(car->door->col->enabled());
    EXPECT_FALSE(car->door->window->col->enabled());
    EXPECT_TRUE(car->door->doorLock->Unlocked);
}
