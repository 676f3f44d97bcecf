/*
 * Checks how the lights of a scene are reduced to one sun and a limited list of point lights for a
 * camera. Lights are placed as game objects, Gather reads them from the render world, and the
 * result is compared with values worked out by hand. PointMask then tells which of the gathered
 * lights reach a box, so its bits follow the order Gather chose.
 */
#include <gtest/gtest.h>

#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/SceneLighting.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// A camera at the origin looking along +Z; no GL needed.
struct SceneLightingTest : testutil::OneSceneTest {
    Camera* camera = nullptr;

    void SetUp() override {
        OneSceneTest::SetUp();
        engine.input.SetScreenSize(540, 960);
        camera = &scene->CreateGameObject("camera").AddComponent<Camera>();
    }

    Light& Lamp(Vector3 at, float range = 5) {
        GameObject& go = scene->CreateGameObject("lamp");
        go.transform().SetPosition(at);
        Light& light = go.AddComponent<Light>();
        light.type = LightType::Point;
        light.range = range;
        return light;
    }
};

}  // namespace

TEST_F(SceneLightingTest, TheFirstDirectionalLightIsTheSun) {
    Lamp({0, 0, 5});
    GameObject& go = scene->CreateGameObject("sun");
    go.transform().SetEulerAngles({90, 0, 0});  // straight down
    Light& sun = go.AddComponent<Light>();
    sun.color = {1, 0.5f, 0.25f, 1};
    sun.intensity = 2;
    scene->CreateGameObject("second").AddComponent<Light>().intensity = 5;
    // Colour and intensity arrive multiplied, (1, 0.5, 0.25) × 2 = (2, 1, 0.5). The limit of 0
    // drops the lamp although it stands in view.
    const SceneLighting l = SceneLighting::Gather(engine.render, *camera, 0);
    EXPECT_NEAR(l.direction.y, -1, 1e-5f);
    EXPECT_EQ(l.color, Vector3(2, 1, 0.5f));
    EXPECT_EQ(l.pointCount, 0);  // none allowed
}

TEST_F(SceneLightingTest, PointLightsAreTheNearestInViewUpToTheLimit) {
    // Created out of depth order, so the result has to come from sorting by distance.
    Lamp({0, 0, 30});
    Lamp({0, 0, 10});
    Lamp({0, 0, -30});  // behind the camera, out of reach of the view
    Lamp({0, 0, 20});
    Lamp({0, 0, 5}).intensity = 0;  // dark
    const SceneLighting l = SceneLighting::Gather(engine.render, *camera, 2);
    ASSERT_EQ(l.pointCount, 2);
    // The fourth component is 1 / range², here with the default range of 5.
    EXPECT_EQ(l.pointPositions[0], Vector4(0, 0, 10, 1 / 25.0f));
    EXPECT_EQ(l.pointPositions[1].z, 20);
    EXPECT_EQ(SceneLighting::Gather(engine.render, *camera, 99).pointCount, 3);
}

TEST_F(SceneLightingTest, MasksNameTheLightsThatReachABox) {
    Lamp({0, 0, 10}, 3);
    Lamp({0, 0, 20}, 3);
    const SceneLighting l = SceneLighting::Gather(engine.render, *camera, 4);
    ASSERT_EQ(l.pointCount, 2);
    // Bit i stands for light i: the box starts 1 from the lamp at 10 but ends 8 short of the one
    // at 20, beyond its range of 3.
    EXPECT_EQ(l.PointMask({-1, -1, 11}, {1, 1, 12}), 1);
    EXPECT_EQ(l.PointMask({-1, -1, 12}, {1, 1, 18}), 3);  // 2 from each
    EXPECT_EQ(l.PointMask({5, 5, 5}, {6, 6, 6}), 0);
}
