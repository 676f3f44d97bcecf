#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/OffscreenStreet.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "game/heist/Car.h"

namespace fs = std::filesystem;

namespace {

// The share of each channel in a colour: shading changes brightness, not this.
engine::Vector3 Chroma(engine::Color c) {
    // The small term keeps black from dividing by zero.
    const float sum = c.r + c.g + c.b + 1e-4f;
    return {c.r / sum, c.g / sum, c.b / sum};
}

}  // namespace

// The frame shows the street and, where the car stands, the car's paint.
TEST_F(OffscreenStreet, TheMissionCarShowsItsPaintWhereItStands) {
    Boot(270, 480);
    if (IsSkipped() || HasFatalFailure())
        return;
    for (int i = 0; i < 5; ++i)
        Frame();

    const testutil::TempDir shots("joyride-street-render");
    const fs::path shot = shots.path() / "joyride-street-render.png";
    window->RequestScreenshot(shot.string());
    Frame();
    const Pixels pixels = LoadPixels(shot);
    fs::remove(shot);
    ASSERT_EQ(pixels.width, 270) << window->screenshotError();

    // Not blank: the frame holds more than one colour.
    const engine::Color corner = pixels.Mean(4, 4, 3);
    const engine::Color middle = pixels.Mean(135, 240, 3);
    EXPECT_GT(std::abs(corner.r - middle.r) + std::abs(corner.g - middle.g) +
                  std::abs(corner.b - middle.b),
              0.05f);

    // The car's body, projected through the main camera, shows its paint.
    game::Car& car = *gm->targetCar;
    engine::GameObject* body = nullptr;
    std::vector<engine::MeshRenderer*> renderers;
    car.gameObject().GetComponentsInChildren(renderers);
    for (auto* r : renderers) {
        if (r->gameObject().CompareTag("CarGO"))
            body = &r->gameObject();
    }
    ASSERT_NE(body, nullptr) << "the car has no painted body";
    const engine::Color paint = body->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color;
    engine::Camera* camera = engine.render.mainCamera();
    ASSERT_NE(camera, nullptr);
    // Somewhere down the body's middle, from its sill to its shoulder: seen from the road ahead
    // or behind, the middle itself may fall on the grille or a window.
    const engine::Bounds box = body->GetComponent<engine::MeshRenderer>()->bounds();
    const float scale = pixels.width / static_cast<float>(camera->pixelWidth());
    float nearest = 1e9f;
    engine::Color seen{0, 0, 0, 1};
    for (float up : {-0.2f, -0.1f, 0.0f, 0.1f, 0.2f}) {
        const engine::Vector3 onScreen =
            camera->WorldToScreenPoint(box.center() + engine::Vector3(0, up, 0));
        ASSERT_GT(onScreen.z, 0) << "the car is behind the camera";
        const engine::Color c = pixels.Mean(static_cast<int>(onScreen.x * scale),
                                            static_cast<int>(onScreen.y * scale), 2);
        const float d = glm::length(Chroma(c) - Chroma(paint));
        if (d < nearest) {
            nearest = d;
            seen = c;
        }
    }
    EXPECT_LT(nearest, 0.15f) << "paint " << paint.r << " " << paint.g << " " << paint.b
                              << ", seen " << seen.r << " " << seen.g << " " << seen.b;
}
