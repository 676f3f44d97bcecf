// Draws the game's icon with the game's own renderer: the muscle car, three-quarter front view,
// under a street lamp, on the night blue of the streets. Rendered once offscreen, large, then cut
// to a rounded square and shrunk to each size the build asks for.
//
// usage: joyride_icon OUTDIR SIZE...   writes OUTDIR/<SIZE>x<SIZE>/apps/joyride.png
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/Palette.h"
#include "content/models/CarModels.h"
#include "content/models/ModelKit.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/gl/ScreenshotWriter.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tools/icon/IconImage.h"

namespace {

// Every size a launcher asks for divides it, so each is an exact average of whole pixels.
constexpr int kDrawnSize = 1536;
// The index under which Draw registers the scene and then loads it.
constexpr int kIconScene = 90;
constexpr int kFrames = 3;  // the first frame builds meshes and shaders; the last is kept

// The game's renderer, keeping a copy of each frame it draws before the window shows it.
class KeepingRenderer : public engine::Renderer {
public:
    // Keeps a reference to the GL functions, so they must outlive the renderer.
    explicit KeepingRenderer(const engine::GlFunctions& gl)
        : gl_(gl), inner_(std::make_unique<engine::GlRenderer>(gl)) {}
    // The pixels are read back straight after drawing, since the back buffer's content is not
    // defined once the window has swapped it. Each frame replaces the copy of the one before.
    void Render(engine::Engine& engine, int width, int height) override {
        inner_->Render(engine, width, height);
        kept_ = engine::ScreenshotWriter::ReadBack(gl_, width, height);
    }
    bool ClearsWindow() const override { return inner_->ClearsWindow(); }
    const engine::ScreenshotWriter::Image& kept() const { return kept_; }

private:
    const engine::GlFunctions& gl_;
    std::unique_ptr<engine::GlRenderer> inner_;
    engine::ScreenshotWriter::Image kept_;
};

// Fills the empty scene when Draw loads it: camera, two lights, a slab of road and the car.
void BuildIconScene(engine::Scene& scene) {
    namespace palette = content::palette;
    engine::RenderSettings& settings = scene.engine().render.settings;
    // Without fog and skybox the background is the camera's plain colour, with the same blue
    // behind the car everywhere.
    settings.fog = false;
    settings.skybox = nullptr;
    settings.ambientLight = {0.36f, 0.38f, 0.52f, 1};

    engine::GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0.07f, 0.1f, 0.24f, 1};
    cam.fieldOfView = 30;
    camera.transform().SetPosition({-5.5f, 3.0f, 7.6f});
    // LookAt turns the camera from where it stands, so the position has to be set before it. The
    // target is a little above the road, near the middle of the car.
    camera.transform().LookAt({0.15f, 0.45f, 0.2f});

    engine::GameObject& moon = scene.CreateGameObject("Moonlight");
    moon.transform().SetLocalEulerAngles({35, 150, 0});
    auto& moonlight = moon.AddComponent<engine::Light>();
    moonlight.color = palette::kMoonlight;
    moonlight.intensity = 0.8f;

    engine::GameObject& lamp = scene.CreateGameObject("StreetLamp");
    // The lamp hangs about 5 units from the car's origin, well within its range of 11.
    lamp.transform().SetPosition({-1.5f, 4.0f, 2.5f});
    auto& lampLight = lamp.AddComponent<engine::Light>();
    lampLight.type = engine::LightType::Point;
    lampLight.color = palette::kSodiumLight;
    lampLight.intensity = 2.2f;
    lampLight.range = 11;

    engine::GameObject& root = scene.CreateGameObject("Icon");
    engine::RenderWorld& render = scene.engine().render;
    // A cube one unit high, scaled to 0.1 and centred at -0.05, has its top at height 0, where the
    // car's group stands.
    content::AddModel(root, "Road", render.meshes.Get("Cube"),
                      {content::LookMaterial(render, palette::kAsphalt)},
                      {{0, -0.05f, 0}, {0, 0, 0}, {16, 0.1f, 16}});
    const content::CarModelSpec* muscle = content::FindCarModel("MuscleCar");
    if (!muscle)
        throw std::logic_error("icon: no MuscleCar model");
    engine::GameObject& car = content::AddGroup(root, "Car", {{0, 0, 0}, {0, -14, 0}});
    // Uses the first paint in the list, so the model must have at least one.
    content::BuildCarModel(car, *muscle, muscle->paints[0]);
}

// Renders the scene once and writes every size from that picture. Returns the program's exit code;
// exceptions go on to main.
int Draw(const std::string& folder, const std::vector<int>& sizes) {
    engine::Engine engine{engine::Engine::Options{}};
    engine::SdlPlatform window(engine,
                               engine::SdlPlatform::Options::Offscreen(kDrawnSize, kDrawnSize));
    // The drawable may differ in pixels from the window that was asked for. CutToShape takes only
    // an exact square, so a difference is reported here with both numbers.
    if (window.drawableWidth() != kDrawnSize || window.drawableHeight() != kDrawnSize) {
        std::cerr << "joyride_icon: the offscreen window is " << window.drawableWidth() << "x"
                  << window.drawableHeight() << ", not " << kDrawnSize << " square\n";
        return 1;
    }
    auto owned = std::make_unique<KeepingRenderer>(window.gl());
    // The reference is taken before the window becomes the owner, and stays good for as long as
    // the window keeps this renderer.
    const KeepingRenderer& renderer = *owned;
    window.SetRenderer(std::move(owned));
    // The builder must be registered under its index before the load can find it.
    engine.scenes.registry().Add(kIconScene, "Icon", BuildIconScene);
    engine.scenes.LoadSceneImmediate(kIconScene);
    for (int i = 0; i < kFrames; ++i) {
        window.PumpEvents(engine);
        // A fixed step instead of measured time, so each run advances the scene by the same
        // amount.
        engine.Step(1.0f / 60);
        window.Present(engine);
    }
    // Present has filled the copy by now, and it holds the last of the frames.
    const tools::IconImage drawn = tools::CutToShape(kDrawnSize, renderer.kept().rgb);
    // The first write that fails ends the loop; sizes written before it stay on disk.
    for (const int size : sizes) {
        const std::string path =
            folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/joyride.png";
        std::string error;
        if (!tools::WriteIconPng(path, tools::Shrink(drawn, size), error)) {
            std::cerr << "joyride_icon: " << error << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

// Exit code 2 means wrong arguments, 1 a failure while drawing or writing, 0 success. The whole
// list of sizes is checked before anything is drawn, so a bad one leaves no files behind.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: joyride_icon OUTDIR SIZE...\n";
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        // Text that does not start with a number gives 0 and is refused with the negative sizes.
        // 48 passes, as 1536 / 48 is 32, while 50 leaves a remainder of 36.
        const int size = std::atoi(argv[i]);
        if (size <= 0 || kDrawnSize % size != 0) {
            std::cerr << "joyride_icon: " << argv[i] << " is not a size that divides " << kDrawnSize
                      << "\n";
            return 2;
        }
        sizes.push_back(size);
    }
    try {
        return Draw(argv[1], sizes);
    } catch (const std::exception& e) {
        std::cerr << "joyride_icon: " << e.what() << "\n";
        return 1;
    }
}
