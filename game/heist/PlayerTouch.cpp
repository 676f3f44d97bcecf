/*
 * Turns one frame of finger input into either a message or a new position for the hand, depending
 * on the active tool. It keeps no state between calls, so it has to run each frame to catch a
 * press and to keep a held tool moving.
 */
#include "game/heist/PlayerTouch.h"

#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/core/Equipment.h"
#include "game/core/GameEvents.h"
#include "game/heist/ToolsHolder.h"

namespace game {

namespace math = engine::math;
using engine::Transform;

void FollowTouch(engine::Engine& engine, ToolsHolder* toolsHolder) {
    if (!toolsHolder)
        return;
    const Equipment* tool = toolsHolder->activeTool.get();
    // No active tool counts as the empty hand, so taps work before the first switch too.
    const ToolType type = tool ? tool->type : ToolType::None;
    if (type == ToolType::HackingTool)
        return;  // the phone reads the finger itself
    const engine::Input& input = engine.input;
    engine::Camera* camera = engine::Camera::main(engine);
    if (!camera)
        return;
    const engine::LayerMask mask = engine::LayerMask::Everything().Without(kToolsLayer);
    // Trigger volumes count: the door seam and the screws are what the tools aim at.
    constexpr auto triggers = engine::QueryTriggers::Collide;

    if (type == ToolType::None || type == ToolType::Tape) {
        if (!input.GetMouseButtonDown(0))
            return;
        const engine::Ray ray = camera->ScreenPointToRay(input.mousePosition());
        const auto hit = engine.physics.Raycast(ray, kTouchRayLength, mask, triggers);
        // The tag is tested only on the one hit the ray returns; if that object is untagged, the
        // tap does nothing.
        if (hit && hit->collider->CompareTag("Interactable"))
            GameEvents::Publish(GameEvents::InteractablePressed{&hit->collider->gameObject()});
        return;
    }

    if (!input.GetMouseButton(0) || !tool)
        return;
    // Aim an eighth of the screen above the finger so that the tool shows above it.
    const engine::Vector2 aim =
        input.mousePosition() + engine::Vector2(0, static_cast<float>(camera->pixelHeight()) / 8);
    const engine::Ray ray = camera->ScreenPointToRay(aim);
    Transform& hand = toolsHolder->transform();
    // A hit places the hand at once. On a miss, a tool with canLerpBack eases towards its carrying
    // distance, covering about a sixth of the remaining way per frame at 60 frames a second; other
    // tools stay where they are.
    if (const auto hit = engine.physics.Raycast(ray, kTouchRayLength, mask, triggers))
        hand.SetPosition(hit->point);
    else if (tool->canLerpBack)
        hand.SetPosition(math::Lerp(hand.position(), ray.GetPoint(tool->distanceFromCam),
                                    10 * engine.time.deltaTime()));
}

}  // namespace game
