/*
 * Checks which components the render world lists, in what order cameras draw, and how the window's
 * size differs from the rendered one. Counts takes a snapshot of all five lists, and the tests
 * compare it before and after components are enabled, disabled or destroyed. Enabling and
 * disabling show at once, while Destroy needs a frame.
 */
#include "engine/render/RenderWorld.h"

#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

struct RenderWorldFixture : RenderFixture {
    RenderWorld& world() { return engine.render; }
    // The expected lists depend on this order: in {1, 0, 1, 1, 1} the 0 is the renderer.
    std::vector<std::size_t> Counts() {
        return {world().cameras().size(), world().renderers().size(), world().lights().size(),
                world().particleSystems().size(), world().trails().size()};
    }
};

const std::vector<std::size_t> kNone = {0, 0, 0, 0, 0};
const std::vector<std::size_t> kOneEach = {1, 1, 1, 1, 1};

}  // namespace

TEST_F(RenderWorldFixture, ComponentsAreListedWhileActiveAndEnabled) {
    GameObject& go = Create("everything");
    go.AddComponent<Camera>();
    MeshRenderer& renderer = go.AddComponent<MeshRenderer>();
    go.AddComponent<Light>();
    go.AddComponent<ParticleSystem>();
    go.AddComponent<TrailRenderer>();
    EXPECT_EQ(Counts(), kOneEach);

    renderer.SetEnabled(false);
    EXPECT_EQ(Counts(), (std::vector<std::size_t>{1, 0, 1, 1, 1}));
    renderer.SetEnabled(true);
    go.SetActive(false);
    EXPECT_EQ(Counts(), kNone);
    go.SetActive(true);
    EXPECT_EQ(Counts(), kOneEach);
    engine.scenes.Destroy(go);
    Frames(1);
    EXPECT_EQ(Counts(), kNone);
}

TEST_F(RenderWorldFixture, AComponentDisabledBeforeItWakesIsNeverListed) {
    // The template disables the camera before it wakes, so waking alone must not list it.
    Camera& cam = Author<Camera>([](Camera& c) { c.SetEnabled(false); });
    EXPECT_TRUE(world().cameras().empty());
    cam.SetEnabled(true);
    EXPECT_EQ(world().cameras().size(), 1u);
}

TEST_F(RenderWorldFixture, CamerasDrawByDepthWithTiesInOrderOfArrival) {
    Camera& a = Create("a").AddComponent<Camera>();
    Camera& b = Create("b").AddComponent<Camera>();
    Camera& c = Create("c").AddComponent<Camera>();
    a.depth = 2;
    b.depth = -1;
    c.depth = 2;
    // Depths were set after the cameras were added, so the order has to come from their current
    // values. Among the two at depth 2, a stays ahead of c because it came first.
    EXPECT_EQ(world().camerasInDrawOrder(), (std::vector<Camera*>{&b, &a, &c}));
}

TEST_F(RenderWorldFixture, TheScreenIsTheWindowOrThePortraitDefaultBeforeOneIsReported) {
    EXPECT_EQ(world().screen(), RenderWorld::kFallbackScreen);
    engine.input.SetScreenSize(1080, 1920);
    EXPECT_EQ(world().screen(), (Resolution{1080, 1920}));
    world().quality.SetResolution(540, 960, true);
    EXPECT_EQ(world().renderSize(), (Resolution{540, 960}));
    EXPECT_EQ(world().screen(), (Resolution{1080, 1920}));  // touches stay in window pixels
}
