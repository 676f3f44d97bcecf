#include "content/tools/Hand.h"

#include "content/tools/BlowtorchTool.h"
#include "content/tools/DoorTools.h"
#include "content/tools/ScrewdriverTool.h"
#include "content/tools/WireCutterTool.h"

#include "engine/base/Types.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/Equipment.h"
#include "game/heist/PlayerController.h"
#include "game/heist/ToolsHolder.h"
#include "game/puzzles/Hammer.h"
#include "game/puzzles/Screwdriver.h"
#include "game/puzzles/SlimJim.h"
#include "game/puzzles/WireCutter.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

Transform& LandingPose(GameObject& camera, const char* name, Vector3 pos) {
    GameObject& go = camera.scene().CreateGameObject(name, &camera.transform());
    go.transform().SetLocalPosition(pos);
    return go.transform();
}

void SetLayerRecursively(GameObject& go, int layer) {
    go.SetLayer(layer);
    for (const auto& child : go.children())
        SetLayerRecursively(*child, layer);
}

// Tools start hidden: the holder's first switch shows the one asked for, and a tool's own Start
// must wait for that.
void Add(game::ToolsHolder& holder, game::Equipment& tool) {
    tool.gameObject().SetActive(false);
    holder.equipments.push_back(&tool);
}

}  // namespace

game::ToolsHolder& BuildHand(GameObject& camera, game::PlayerController& player) {
    engine::Scene& scene = camera.scene();
    // Where each tool comes to rest, in the camera's space: lower right, nearer the eye as the
    // work gets closer.
    player.landingPosOutsideCar =
        &LandingPose(camera, "LandingPosOutsideCar", {0.06f, -0.1f, 0.4f});
    player.landingPosPuzzleBox = &LandingPose(camera, "LandingPosPuzzleBox", {0.05f, -0.08f, 0.3f});
    player.landingPosIgnition = &LandingPose(camera, "LandingPosIgnition", {0.03f, -0.05f, 0.18f});

    GameObject& hand = scene.CreateGameObject("ToolsHolder", &camera.transform());
    hand.transform().SetLocalPosition(player.landingPosOutsideCar->localPosition());
    auto& holder = hand.AddComponent<game::ToolsHolder>();

    GameObject& empty = scene.CreateGameObject("EmptyHand", &hand.transform());
    auto& none = empty.AddComponent<game::Equipment>();
    none.type = game::ToolType::None;
    Add(holder, none);
    Add(holder, BuildSlimJim(hand.transform()));
    Add(holder, BuildHammer(hand.transform()));
    Add(holder, BuildScrewdriver(hand.transform()));
    Add(holder, BuildWireCutter(hand.transform()));
    Add(holder, BuildBlowtorch(hand.transform()));

    // The finger's ray looks through the hand.
    SetLayerRecursively(hand, game::PlayerController::kToolsLayer);
    player.toolsHolder = &holder;
    return holder;
}

}  // namespace content
