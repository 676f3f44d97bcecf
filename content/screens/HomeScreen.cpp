#include "content/screens/HomeScreen.h"

#include "content/screens/ScreenKit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/meta/HomeView.h"
#include "game/meta/HomeViewController.h"
#include "game/meta/MissionBriefController.h"

namespace content {

namespace {

using engine::GameObject;
using namespace screenkit;

constexpr float kTileWidth = 300;
constexpr float kTileHeight = 250;
constexpr float kTileGap = 40;
constexpr float kTileY = 70;
// This is the bottom edge of the start button: 70 + 250 + 50 = 370, which is 50 units above the
// top of the tiles.
constexpr float kStartY = kTileY + kTileHeight + 50;

// The garage button's picture: a gabled garage with its roller door, so it never reads as the
// settings gear of the top bar.
void DrawGarage(GameObject& area) {
    const engine::Sprite* rect = Builtin(area, "rect");
    Paint(Ui(area, "Roof", {0.5f, 1}, {130, 48}, {0, 0}, {0.5f, 1}), Builtin(area, "triangle"),
          kGold);
    Paint(Ui(area, "Walls", {0.5f, 0}, {108, 84}, {0, 4}, {0.5f, 0}), rect, kGold);
    GameObject& door = Ui(area, "Door", {0.5f, 0}, {72, 62}, {0, 4}, {0.5f, 0});
    Paint(door, rect, kTile);
    for (int i = 0; i < 3; ++i) {
        Paint(Ui(door, "Slat", {0.5f, 1}, {62, 7}, {0, -9 - 16 * static_cast<float>(i)}, {0.5f, 1}),
              rect, kGold);
    }
}

struct Tile {
    engine::Button* button;
    GameObject* badge;
};

Tile MakeTile(GameObject& dock, const char* name, float x, const char* icon, const char* caption,
              const engine::Sprite* tileShape) {
    GameObject& go = Ui(dock, name, {0.5f, 0}, {kTileWidth, kTileHeight}, {x, kTileY}, {0.5f, 0});
    Paint(go, tileShape, kTile, true);
    auto& button = go.AddComponent<engine::Button>();
    GameObject& iconArea = Ui(go, "Icon", {0.5f, 1}, {130, 130}, {0, -30}, {0.5f, 1});
    if (icon)
        Paint(iconArea, Builtin(go, icon), kGold);
    else
        DrawGarage(iconArea);
    Label(Ui(go, "Caption", {0.5f, 0}, {kTileWidth, 60}, {0, 30}, {0.5f, 0}), caption, 44, kWhite);

    // A red dot with an exclamation mark at the tile's top right corner.
    GameObject& badge = Ui(go, "Badge", {1, 1}, {76, 76}, {-4, -4}, {0.5f, 0.5f});
    // A deeper red than the alarm's, so the white mark reads on it.
    Paint(badge, Builtin(go, "circle"), {0.78f, 0.1f, 0.12f, 1});
    Label(Stretch(badge, "Mark"), "!", 52, kWhite);
    badge.SetActive(false);
    return {&button, &badge};
}

}  // namespace

void BuildHomeScreen(GameObject& ui, game::HomeViewController& controller,
                     game::MissionBriefController& brief) {
    const engine::Sprite* panel = Rounded(ui, "menu_panel", 48);
    const engine::Sprite* tile = Rounded(ui, "menu_tile", 36);

    GameObject& root = Stretch(ui, "HomeView");
    auto& view = root.AddComponent<game::HomeView>();

    // The view's background is only a frame: the garage itself stays in sight above the dock.
    GameObject& bg = Stretch(root, "Bg");
    view.bg = &bg;
    GameObject& dock = Ui(bg, "Dock", {0.5f, 0}, {1080, kStartY + 230}, {0, 0}, {0.5f, 0});
    Paint(dock, nullptr, {0.03f, 0.04f, 0.09f, 0.55f});

    view.startBtn = &MakeButton(dock, "StartBtn", {0.5f, 0}, {kTileWidth * 3 + kTileGap * 2, 170},
                                {0, kStartY + 85}, panel, kGo, "START HEIST", 76);

    const float step = kTileWidth + kTileGap;
    const Tile garage = MakeTile(dock, "GarageBtn", -step, nullptr, "GARAGE", tile);
    const Tile collection = MakeTile(dock, "CollectionBtn", 0, "car", "CARS", tile);
    const Tile crew = MakeTile(dock, "CrewBtn", step, "star", "CREW", tile);
    view.garageBtn = garage.button;
    view.collectionBtn = collection.button;
    view.crewBtn = crew.button;
    view.garageBadgeObj = garage.badge;
    view.collectionBadgeObg = collection.badge;
    view.crewBadgeObj = crew.badge;

    // The crew opens on the second day: locked until the controller says otherwise.
    crew.button->SetInteractable(false);
    GameObject& lock = Ui(crew.button->gameObject(), "Lock", {0.5f, 0.5f}, {110, 110}, {0, 25});
    Paint(lock, Builtin(ui, "lock"), kWhite);
    view.crewLockObj = &lock;
    GameObject& icon = crew.button->gameObject().transform().Find("Icon")->gameObject();
    icon.SetActive(false);
    view.crewIconObj = &icon;

    view.garageRoof = ui.scene().Find("GarageRoof");

    // The cover stays over everything until the controller takes it away.
    GameObject& loading = Stretch(ui, "LoadingScreen");
    Paint(loading, nullptr, {0.02f, 0.03f, 0.07f, 1}, true);
    Label(Ui(loading, "Caption", {0.5f, 0.5f}, {900, 120}), "LOADING...", 64, kMuted);
    view.loadingScreen = &loading;

    // Hidden until the game manager asks for the home.
    bg.SetActive(false);
    controller.view = &view;
    controller.missionController = &brief;
}

}  // namespace content
