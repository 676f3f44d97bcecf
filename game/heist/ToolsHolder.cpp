#include "game/heist/ToolsHolder.h"

#include <string>

#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tween.h"

namespace game {

namespace math = engine::math;

void ToolsHolder::SetActiveTool(ToolType tool, engine::Handle<engine::Transform> landingPos) {
    // The hands are put away for good once the mission is decided (a new mission builds them
    // anew): a phase's last call for a tool finds nothing to switch.
    if (!gameObject().activeInHierarchy()) {
        engine().log.Debug("the hands are put away: no tool to switch to");
        return;
    }
    StartCoroutine(SwitchTool(tool, std::move(landingPos)), "ToolsHolder.SwitchTool");
}

Equipment* ToolsHolder::GetTool(ToolType type) const {
    for (const auto& equipment : equipments) {
        if (equipment && equipment->type == type)
            return equipment.get();
    }
    return nullptr;
}

engine::Task ToolsHolder::SwitchTool(ToolType tool, engine::Handle<engine::Transform> landingPos) {
    if (activeTool)
        activeTool->gameObject().SetActive(false);
    for (const auto& equipment : equipments) {
        if (equipment && equipment->isActiveAndEnabled())
            equipment->gameObject().SetActive(false);
    }
    activeTool = GetTool(tool);
    if (!activeTool) {
        engine().log.Error(name() + ": no tool of type " + std::to_string(static_cast<int>(tool)) +
                           " in equipments");
        co_return;
    }
    activeTool->gameObject().SetActive(true);

    engine::Camera* camera = engine::Camera::main(engine());
    const engine::Vector3 start =
        camera ? -3.0f * camera->transform().up() : transform().localPosition();
    const engine::Vector3 end = landingPos ? landingPos->localPosition() : start;
    const engine::Input& input = engine().input;

    // A held finger owns the hand of a tool it carries: it freezes the swing where it is, even
    // before the first step. Any other tool (the phone) always lands on its pose: nothing else
    // would ever move it there.
    const bool fingerTakesOver = FollowsFinger(tool);
    co_await engine::Tween(engine().time, kSwingTime, [&](float elapsed) {
        if (fingerTakesOver && input.GetMouseButton(0))
            return false;
        const float t = math::SmoothStep(0, 1, math::SmoothStep(0, 1, 2 * elapsed));
        // The last step lands on the pose itself rather than an ulp beside it.
        transform().SetLocalPosition(elapsed >= kSwingTime ? end : math::Lerp(start, end, t));
        return true;
    });
}

}  // namespace game
