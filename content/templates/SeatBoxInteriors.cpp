#include "content/templates/SeatBoxInteriors.h"

#include <stdexcept>
#include <string>

#include "content/models/ChipParts.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/UISystem.h"
#include "game/hotwire/ChipReplacement.h"
#include "game/hotwire/Fuses.h"
#include "game/hotwire/HackButton.h"
#include "game/hotwire/PipePuzzle.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/hotwire/SwitchToggle.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;
using Kind = SeatBoxInterior::Kind;
using A = PartAccent;

// clang-format off
constexpr palette::Look kBoard{"HotwireBoard", {0.07f, 0.2f, 0.14f, 1}, {0.01f, 0.03f, 0.02f, 1}, palette::kLit, palette::kOpaque, 0.35f};
constexpr palette::Look kTrace{"HotwireTrace", {0.75f, 0.62f, 0.3f, 1}, {0.06f, 0.05f, 0.02f, 1}, palette::kLit, palette::kOpaque, 0.7f};
// clang-format on

// Box space of the seat box: origin on the floor at its middle, the open face toward -X. The
// board lies on the floor just inside the opening, where a view from above and outside reaches.
constexpr float kBoardTop = 0.016f;
constexpr float kFront = -0.135f;
constexpr float kBack = -0.05f;
// The chip socket and the pipe board take a side of the board each.
constexpr float kChipX = -0.1f;
constexpr float kPipesX = -0.09f;
constexpr float kSideZ = 0.09f;
// The chip socket and the pipe board drawn larger than their parts' own size, so that the chip,
// its hatch and each pipe tile are a finger's width in the box's view.
constexpr float kChipScale = 1.7f;
constexpr float kPipesScale = 1.25f;

const std::vector<SeatBoxInterior> kInteriors = {
    // Two kinds, so the timeline's icons tell the order.
    {"SeatBoxButtonSwitch",
     {{Kind::Button, kFront, 0.06f, A::Red}, {Kind::Switch, kFront, -0.06f}},
     {0, 1},
     false,
     2},
    {"SeatBoxFuseButton",
     {{Kind::Fuse, kFront, 0.07f, A::Amber}, {Kind::Button, kFront, -0.06f, A::Blue}},
     {0, 1}},
    {"SeatBoxTrio",
     {{Kind::Button, kFront, 0.11f, A::Green},
      {Kind::Fuse, kFront, 0, A::Amber},
      {Kind::Switch, kFront, -0.11f}},
     {2, 1, 0},
     false,
     4,
     1.5f},
    // A part that is no step, and two switches whose order only trying tells.
    {"SeatBoxDecoy",
     {{Kind::Button, kFront, 0.11f, A::Red},
      {Kind::Switch, kFront, 0},
      {Kind::Switch, kFront, -0.11f},
      {Kind::Button, kBack, 0, A::Blue}},
     {0, 2, 1},
     false,
     4,
     2.5f},
    // Shuffled icons: the order has to be found.
    {"SeatBoxJumble3",
     {{Kind::Switch, kFront, 0.11f},
      {Kind::Button, kFront, 0, A::Amber},
      {Kind::Fuse, kFront, -0.11f, A::Green}},
     {1, 0, 2},
     true},
    {"SeatBoxMixed4",
     {{Kind::Fuse, kFront, 0.11f, A::Red},
      {Kind::Button, kFront, 0, A::Blue},
      {Kind::Fuse, kFront, -0.11f, A::Green},
      {Kind::Switch, kBack, 0.06f},
      {Kind::Button, kBack, -0.06f, A::Amber}},
     {0, 1, 3, 2}},
    {"SeatBoxJumble4",
     {{Kind::Switch, kFront, 0.11f},
      {Kind::Button, kFront, 0, A::Red},
      {Kind::Switch, kFront, -0.11f},
      {Kind::Fuse, kBack, 0.06f, A::Amber},
      {Kind::Button, kBack, -0.06f, A::Green}},
     {0, 1, 3, 2},
     true},
    {"SeatBoxMixed5",
     {{Kind::Button, kFront, 0.11f, A::Red},
      {Kind::Fuse, kFront, 0, A::Amber},
      {Kind::Button, kFront, -0.11f, A::Blue},
      {Kind::Switch, kBack, 0.06f},
      {Kind::Switch, kBack, -0.06f}},
     {0, 1, 3, 2, 4}},
    {"SeatBoxJumble5",
     {{Kind::Fuse, kFront, 0.11f, A::Green},
      {Kind::Switch, kFront, 0},
      {Kind::Button, kFront, -0.11f, A::Red},
      {Kind::Fuse, kBack, 0.06f, A::Blue},
      {Kind::Switch, kBack, -0.06f}},
     {0, 1, 2, 3, 4},
     true},
    // A chip socket: slide, pull, drop and slide back, then a button.
    {"SeatBoxChipButton",
     {{Kind::Chip, kChipX, kSideZ}, {Kind::Button, kFront, -0.08f, A::Red}},
     {0, 1}},
    {"SeatBoxChipTrio",
     {{Kind::Switch, kFront, -0.11f},
      {Kind::Chip, kChipX, kSideZ},
      {Kind::Fuse, kBack, -0.08f, A::Amber}},
     {0, 1, 2}},
    // A power-pipe board to connect, then a button.
    {"SeatBoxPipesButton",
     {{Kind::Pipes, kPipesX, kSideZ}, {Kind::Button, kFront, -0.08f, A::Blue}},
     {0, 1}},
    // Both at once, with shuffled icons.
    {"SeatBoxPipesChip",
     {{Kind::Pipes, kPipesX, -kSideZ}, {Kind::Chip, kChipX, kSideZ}, {Kind::Switch, kBack, 0.015f}},
     {2, 0, 1},
     true},
};

engine::Mesh BoardMesh() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {-0.085f, kBoardTop / 2 + 0.005f, 0}, {0.21f, kBoardTop - 0.01f, 0.37f});
    // Copper traces running between the part rows.
    for (float z : {-0.165f, -0.055f, 0.055f, 0.165f})
        AddBox(m[1], {-0.085f, kBoardTop + 0.0005f, z}, {0.19f, 0.001f, 0.004f});
    AddBox(m[1], {-0.095f, kBoardTop + 0.0005f, 0}, {0.004f, 0.001f, 0.34f});
    return m.Build("HotwireBoard");
}

struct BuiltPart {
    game::HighjackStepType type;
    const char* icon;
    engine::Handle<GameObject> answer;
};

BuiltPart BuildPart(GameObject& board, const SeatBoxInterior::Part& part, int index,
                    const HotwirePartEffects& fx, const PipeBoardAssets& pipes) {
    const Placement at{.position = {part.x, kBoardTop, part.z}};
    switch (part.kind) {
        case Kind::Button:
            return {game::HighjackStepType::PressButton, "step_button",
                    &AddHackButton(board, "Button" + std::to_string(index), at, fx, part.accent)
                         .gameObject()};
        case Kind::Switch:
            return {game::HighjackStepType::FlipSwitch, "step_switch",
                    &AddSwitchToggle(board, "Switch" + std::to_string(index), at, fx).gameObject()};
        case Kind::Fuse:
            return {game::HighjackStepType::ReplaceFuse, "step_fuse",
                    &AddFuseHolder(board, "Fuse" + std::to_string(index), at, fx, part.accent)
                         .gameObject()};
        case Kind::Chip:
            // Turned so that its hatch slides to the screen's right as seen from the opening.
            return {
                game::HighjackStepType::ReplaceChip, "step_chip",
                &AddChipSocket(
                     board, "Chip" + std::to_string(index),
                     {.position = at.position, .euler = {0, 90, 0}, .scale = Vector3(kChipScale)})
                     .gameObject()};
        case Kind::Pipes:
            return {
                game::HighjackStepType::PowerPipe, "step_pipe",
                &AddPipeBoard(
                     board, "Pipes" + std::to_string(index),
                     {.position = at.position, .euler = {0, 90, 0}, .scale = Vector3(kPipesScale)},
                     pipes)
                     .gameObject()};
    }
    throw std::logic_error("seat box part of no kind");
}

}  // namespace

std::span<const SeatBoxInterior> SeatBoxInteriors() {
    return kInteriors;
}

void BuildSeatBoxInterior(GameObject& root, game::PuzzleBox& box, const SeatBoxInterior& interior,
                          const HotwirePartEffects& fx, const PipeBoardAssets& pipes) {
    engine::RenderWorld& render = RenderOf(root);
    GameObject& board = AddModel(root, "Board", render.meshes.GetOrAdd("HotwireBoard", BoardMesh),
                                 {LookMaterial(render, kBoard), LookMaterial(render, kTrace)});

    // A cold work lamp under the box's top, so the parts read inside the dark box.
    GameObject& lamp = root.scene().CreateGameObject("PartsLamp", &root.transform());
    lamp.transform().SetLocalPosition({-0.15f, 0.22f, 0});
    auto& light = lamp.AddComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = {0.75f, 0.85f, 1.0f, 1};
    light.intensity = 1.4f;
    light.range = 0.7f;

    // A carried chip rides on the board's top. Inside the box only: a dropped lid must fall
    // clear of it.
    for (const SeatBoxInterior::Part& part : interior.parts) {
        if (part.kind == Kind::Chip) {
            auto& top = board.AddComponent<engine::BoxCollider>();
            top.center = {-0.085f, kBoardTop - 0.001f, 0};
            top.size = {0.21f, 0.002f, 0.37f};
            break;
        }
    }

    std::vector<BuiltPart> parts;
    for (std::size_t i = 0; i < interior.parts.size(); ++i)
        parts.push_back(BuildPart(board, interior.parts[i], static_cast<int>(i), fx, pipes));

    const engine::SpriteRegistry& sprites = root.scene().engine().ui.sprites;
    box.jumbleSteps = interior.jumbleSteps;
    box.steps.clear();
    for (int index : interior.solution) {
        if (index < 0 || static_cast<std::size_t>(index) >= parts.size()) {
            throw std::logic_error(std::string(interior.templateName) + ": solution names part " +
                                   std::to_string(index) + " of " + std::to_string(parts.size()));
        }
        const BuiltPart& part = parts[static_cast<std::size_t>(index)];
        game::HighjackStep step;
        step.type = part.type;
        step.icon = sprites.Find(part.icon);
        if (!step.icon)
            throw std::logic_error(std::string(interior.templateName) + ": no sprite " + part.icon);
        step.answerGO = part.answer;
        box.steps.push_back(step);
    }

    // The box's own collider would stop a tap's ray before it reaches a part inside: it keeps
    // only the box's top wall.
    if (auto* col = dynamic_cast<engine::BoxCollider*>(box.puzzleBoxCollider.get())) {
        constexpr float kTopWall = 0.02f;
        col->center.y += col->size.y / 2 - kTopWall / 2;
        col->size.y = kTopWall;
    }
}

}  // namespace content
