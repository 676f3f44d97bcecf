/*
 * Builds the car collection menu and the car information pop-up, then hands their parts to the
 * views and controllers that run them. The collection lives in two trees: name, arrows, colour row
 * and back button under the UI canvas, and turntable, lamps and camera under the garage. One view
 * holds references into both, so it has to exist before the stage is built. Both menus start with
 * their holder inactive and the showroom camera starts disabled, so nothing here shows until other
 * code turns it on.
 */
#include "content/screens/CarCollectionScreen.h"

#include <memory>

#include "content/models/ModelKit.h"
#include "content/screens/ScreenKit.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/CarCollectionConfig.h"
#include "game/meta/CarCollectionController.h"
#include "game/meta/CarCollectionView.h"
#include "game/meta/CarInfoController.h"
#include "game/meta/CarInfoView.h"
#include "game/meta/ColorBtn.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace screenkit;

constexpr const char* kColorBtnTemplate = "CollectionColorBtn";
constexpr float kColorBtnSize = 124;
constexpr float kColorBtnSpacing = 150;

// Well below the garage floor: no other camera looks there, and the garage's lamps do not reach.
constexpr Vector3 kStagePosition{0, -40, 0};
// The lower rim adds 0.06, so the whole stage is 5.92 across. The camera, 6.2 from the centre,
// stands 3.24 outside it.
constexpr float kStageRadius = 2.9f;
// The showroom camera stands to the stage as the player's collection pose stands to the garage
// floor (eye height, a slight look down, the same field of view), so the stage seems to stand
// on the garage floor behind it. Far enough back for the longest model to turn in the portrait
// width.
constexpr Vector3 kCarCamPosition{0, 1.6f, -6.2f};
// From eye height 1.6, 10 degrees down over 6.2 units drops the line of sight by about 1.1, so it
// crosses the stage's centre roughly 0.5 above its base.
constexpr Vector3 kCarCamEuler{10, 0, 0};
constexpr float kCarCamFieldOfView = 85;
constexpr int kCarCamDepth = 2;  // over the player's camera and the getaway's

constexpr engine::Color kSilhouette{0.03f, 0.035f, 0.06f, 1};

// A round swatch of the colour with a white rim; the lock covers a colour not collected yet.
void BuildColorBtn(GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {kColorBtnSize, kColorBtnSize};
    Paint(Stretch(root, "Rim"), Builtin(root, "circle"), kWhite);
    // The inset of 8 on each side shrinks the 124-unit disc to 108, and the uncovered edge of the
    // white circle becomes the rim.
    GameObject& swatch = Stretch(root, "Swatch", 8);
    auto& image = Paint(swatch, Builtin(root, "circle"), kWhite, true);
    auto& button = swatch.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    // The lock is left active here, so a new button looks locked until the code using it hides
    // this object.
    GameObject& lock = Ui(root, "Lock", {0.5f, 0.5f}, {64, 64});
    Paint(lock, Builtin(root, "lock"), kWhite);
    auto& colorBtn = root.AddComponent<game::ColorBtn>();
    colorBtn.btn = &button;
    colorBtn.lockImg = &lock;
}

const engine::Template& ColorBtnTemplate(engine::Engine& engine) {
    // Looking up first lets the screen be built again on the same engine without registering the
    // name twice. The caller keeps the address of the result, so the template has to stay
    // registered while the controller uses it.
    if (const engine::Template* known = engine.templates.Find(kColorBtnTemplate))
        return *known;
    return engine.templates.Add(kColorBtnTemplate, BuildColorBtn);
}

engine::Mesh StageMesh() {
    // Slot 0 is the platform, from 0 to 0.12 in height. Slot 1 is wider but only 0.07 high, so it
    // shows as a low band around the foot. The materials in BuildStage are listed in this slot
    // order.
    SlotMeshBuilder m(2);
    AddCylinder(m[0], {0, 0.06f, 0}, kStageRadius, 0.12f, 48);
    AddCylinder(m[1], {0, 0.035f, 0}, kStageRadius + 0.06f, 0.07f, 48);
    return m.Build("ShowroomStage");
}

void AddLamp(GameObject& stage, const char* name, Vector3 position, float intensity) {
    auto& light = AddGroup(stage, name, {position}).AddComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = palette::kWorkLight;
    light.intensity = intensity;
    // Both lamps hang under 5 units from the stage's origin, so a range of 10 covers the turntable
    // yet falls far short of the garage 40 units above.
    light.range = 10;
}

void BuildStage(GameObject& garage, game::CarCollectionController& controller,
                game::CarCollectionView& view) {
    engine::RenderWorld& render = RenderOf(garage);
    GameObject& stage = AddGroup(garage, "ShowroomStage", {kStagePosition});
    AddModel(
        stage, "Turntable", render.meshes.GetOrAdd("ShowroomStage", StageMesh),
        {LookMaterial(render, palette::kGarageFloor), LookMaterial(render, palette::kNeonCyan)});
    // Key light ahead and above, a weaker one behind for the roof line.
    AddLamp(stage, "KeyLamp", {-1.5f, 3.6f, -3.0f}, 1.3f);
    AddLamp(stage, "BackLamp", {2.0f, 3.0f, 3.0f}, 0.6f);
    // The height equals the platform's top in StageMesh, so a car with its origin at wheel level
    // stands on the surface. Change the two together.
    GameObject& holder = AddGroup(stage, "CarHolder", {{0, 0.12f, 0}});
    view.carStage = &stage.transform();
    view.carHolder = &holder.transform();

    // The camera and lamps are children of the stage, so turning the stage would turn the view
    // along with the car. Turning the holder moves the car alone.
    GameObject& cam = AddGroup(stage, "CarCam", {kCarCamPosition, kCarCamEuler});
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = kCarCamFieldOfView;
    camera.farClipPlane = 30;
    camera.depth = kCarCamDepth;
    // Clearing depth alone keeps the picture drawn by the cameras below as a backdrop, while
    // nothing in that picture can hide the car.
    camera.clearFlags = engine::CameraClearFlags::Depth;
    // The shift turns a layer number into its single mask bit, so this camera draws that one
    // layer. A car put on the holder has to be on it to be seen.
    camera.cullingMask = 1u << game::CarCollectionController::kShowroomLayer;
    camera.SetEnabled(false);
    controller.CarCam = &camera;
}

}  // namespace

void BuildCarCollectionScreen(GameObject& ui, GameObject& garage,
                              game::CarCollectionController& controller,
                              const game::CarCollectionConfig& config) {
    const engine::Sprite* panel = Rounded(ui, "menu_panel", 48);
    const engine::Sprite* pill = Rounded(ui, "menu_pill", 50);

    GameObject& root = Stretch(ui, "CarCollection");
    auto& view = root.AddComponent<game::CarCollectionView>();
    // The view sits on the root, which stays active. Only this child is switched off, so hiding
    // the screen doesn't deactivate the view's own object.
    GameObject& holder = Stretch(root, "Holder");
    view.holder = &holder;

    // The name on a dark pill, clear of the top bar's progress icon.
    GameObject& title = Ui(holder, "Title", {0.5f, 1}, {760, 130}, {0, -290}, {0.5f, 1});
    Paint(title, pill, {0.03f, 0.04f, 0.09f, 0.7f});
    GameObject& name = Stretch(title, "CarName");
    view.carNameTxt = &Label(name, "", 76, kWhite);

    view.leftBtn = &MakeButton(holder, "LeftBtn", {0, 0.5f}, {130, 130}, {95, -60},
                               Builtin(ui, "circle"), kTile, "", 10);
    Paint(Ui(view.leftBtn->gameObject(), "Arrow", {0.5f, 0.5f}, {70, 70}),
          Builtin(ui, "arrow_left"), kWhite);
    view.rightBtn = &MakeButton(holder, "RightBtn", {1, 0.5f}, {130, 130}, {-95, -60},
                                Builtin(ui, "circle"), kTile, "", 10);
    Paint(Ui(view.rightBtn->gameObject(), "Arrow", {0.5f, 0.5f}, {70, 70}),
          Builtin(ui, "arrow_right"), kWhite);

    // The row starts empty. The view gets the row and the spacing, and the controller gets the
    // template from which the buttons are made.
    GameObject& colors = Ui(holder, "ColorBtns", {0.5f, 0}, {1000, kColorBtnSize}, {0, 430});
    view.colorBtnsHolder = &colors.transform();
    view.colorBtnSpacing = kColorBtnSpacing;

    view.backBtn =
        &MakeButton(holder, "BackBtn", {0.5f, 0}, {520, 150}, {0, 200}, panel, kGo, "BACK", 64);
    view.backBtn->backKey = true;

    holder.SetActive(false);
    BuildStage(garage, controller, view);

    controller.view = &view;
    // The config is passed on by address, so it has to outlive the controller's use of it.
    controller.carsConfig = &config;
    controller.colorBtn = &ColorBtnTemplate(ui.scene().engine());
    auto silhouette = std::make_shared<engine::Material>("CarSilhouette", kSilhouette);
    // Unlit shading ignores the stage lamps, so a car in this material is a flat dark shape
    // without surface detail. Set it before the move below, which leaves the local pointer empty.
    silhouette->shading = engine::Shading::Unlit;
    controller.lockedMat = std::move(silhouette);
}

void BuildCarInfoScreen(GameObject& ui, game::CarInfoController& controller) {
    const engine::Sprite* panel = Rounded(ui, "menu_panel", 48);
    GameObject& root = Stretch(ui, "CarInfo");
    auto& view = root.AddComponent<game::CarInfoView>();
    GameObject& holder = Stretch(root, "Holder");
    // The dimming is painted on the holder itself, so it appears and disappears together with the
    // card.
    Paint(holder, nullptr, kDim, true);
    GameObject& card = Ui(holder, "Panel", {0.5f, 0.5f}, {900, 700});
    Paint(card, panel, kPanel, true);
    Label(Ui(card, "Title", {0.5f, 1}, {700, 120}, {0, -60}, {0.5f, 1}), "CAR INFO", 72, kWhite);
    view.closeBtn = &MakeButton(card, "CloseBtn", {1, 1}, {104, 104}, {-92, -120},
                                Builtin(ui, "circle"), kTile, "", 10);
    Paint(Ui(view.closeBtn->gameObject(), "Cross", {0.5f, 0.5f}, {56, 56}), Builtin(ui, "cross"),
          kWhite);
    view.closeBtn->backKey = true;
    view.holder = &holder;
    holder.SetActive(false);
    controller.view = &view;
}

}  // namespace content
