#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "game/core/Equipment.h"
#include "game/core/ToolType.h"

namespace game {

// The player's hand under the first-person camera: holds one tool at a time and swings each
// newly chosen tool in from below the view to its landing pose.
class ToolsHolder : public engine::Component {
public:
    static constexpr float kSwingTime = 0.5f;

    // Authored: one entry per tool type the game asks for, None (the empty hand) included.
    std::vector<engine::Handle<Equipment>> equipments;
    // The tool in hand; null before the first switch.
    engine::Handle<Equipment> activeTool;

    // Starts a switch and returns at once. Switches may overlap: the last one started decides
    // the tool in hand. A type without an entry is a content error, logged.
    void SetActiveTool(ToolType tool, engine::Handle<engine::Transform> landingPos);
    // The first entry of that type, or null.
    Equipment* GetTool(ToolType type) const;

private:
    engine::Task SwitchTool(ToolType tool, engine::Handle<engine::Transform> landingPos);
};

}  // namespace game
