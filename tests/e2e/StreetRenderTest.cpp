#include <gtest/gtest.h>

#include <stb/stb_image.h>  // implemented in ScreenshotTest.cpp
#include <filesystem>
#include <memory>

#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelGroupConfig.h"
#include "game/flow/LevelReferences.h"
#include "game/heist/Car.h"

namespace fs = std::filesystem;

namespace {

struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Mean colour of a square around (x, y), y counted from the bottom as on screen.
    engine::Color Mean(int x, int y, int half) const {
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int py = y - half; py <= y + half; ++py) {
            for (int px = x - half; px <= x + half; ++px) {
                if (px < 0 || py < 0 || px >= width || py >= height)
                    continue;
                const unsigned char* p = &rgb[3 * ((height - 1 - py) * width + px)];
                for (int c = 0; c < 3; ++c)
                    sum[c] += p[c] / 255.0;
                ++n;
            }
        }
        return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n),
                static_cast<float>(sum[2] / n), 1};
    }
};

Pixels Load(const fs::path& png) {
    Pixels p;
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
        p.rgb.assign(data, data + 3 * p.width * p.height);
        stbi_image_free(data);
    }
    return p;
}

// The share of each channel in a colour: shading changes brightness, not this.
engine::Vector3 Chroma(engine::Color c) {
    const float sum = c.r + c.g + c.b + 1e-4f;
    return {c.r / sum, c.g / sum, c.b / sum};
}

}  // namespace

// Boots the game in an offscreen window, places the first mission's car and checks that the
// frame shows the street and, where the car stands, the car's paint.
TEST(StreetRender, ShowsTheMissionCarAtTheSpawnPoint) {
    content::GameContent data;
    engine::Engine engine{engine::Engine::Options{}};
    content::Install(engine, data, content::DefaultDataDir());
    engine::SdlPlatform::Options o;
    o.width = 270;
    o.height = 480;
    o.offscreen = true;
    o.vsync = false;
    o.maxFrameRate = 0;
    o.fixedDelta = 1.0f / 60;
    o.audio = false;
    o.haptics = false;
    std::unique_ptr<engine::SdlPlatform> window;
    try {
        window = std::make_unique<engine::SdlPlatform>(engine, o);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no GL context under SDL's offscreen driver: " << e.what();
    }
    window->SetRenderer(std::make_unique<engine::GlRenderer>(window->gl()));
    auto frame = [&] {
        window->PumpEvents(engine);
        engine.Step(window->FrameDelta());
        window->Present(engine);
    };

    engine.scenes.LoadSceneImmediate(content::kStartupScene);
    game::GameManager* gm = nullptr;
    for (int i = 0; i < 600 && !(gm && gm->lvlRefs); ++i) {
        frame();
        gm = engine.scenes.FindObjectOfType<game::GameManager>();
    }
    ASSERT_TRUE(gm && gm->lvlRefs);

    const game::LevelCars mission = gm->cars->GetMission(gm->currentLvl);
    game::GameEvents::Publish(game::GameEvents::CarSelected{
        mission.car1.car, mission, mission.car1.carColorIndex, mission.car1.carReward});
    for (int i = 0; i < 5; ++i)
        frame();

    const fs::path shot = fs::temp_directory_path() / "joyride-street-render.png";
    window->RequestScreenshot(shot.string());
    frame();
    const Pixels pixels = Load(shot);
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
    const engine::Vector3 onScreen =
        camera->WorldToScreenPoint(body->GetComponent<engine::MeshRenderer>()->bounds().center());
    ASSERT_GT(onScreen.z, 0) << "the car is behind the camera";
    const float scale = pixels.width / static_cast<float>(camera->pixelWidth());
    const engine::Color seen =
        pixels.Mean(static_cast<int>(onScreen.x * scale), static_cast<int>(onScreen.y * scale), 2);
    const engine::Vector3 d = Chroma(seen) - Chroma(paint);
    EXPECT_LT(glm::length(d), 0.15f) << "paint " << paint.r << " " << paint.g << " " << paint.b
                                     << ", seen " << seen.r << " " << seen.g << " " << seen.b;
}
