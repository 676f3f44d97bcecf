#include "content/templates/SeatBoxTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/hotwire/PuzzleBox.h"

namespace content {

void RegisterSeatBoxTemplates(engine::TemplateRegistry& templates) {
    templates.Add("SeatBoxEmpty", [](engine::GameObject& root) {
        auto& box = root.AddComponent<game::PuzzleBox>();
        engine::GameObject& closer =
            root.scene().CreateGameObject("CloserToBox", &root.transform());
        // Half a metre out and above the box, looking down into it.
        closer.transform().SetLocalPosition({-0.5f, 0.6f, 0});
        closer.transform().SetLocalEulerAngles({60, 90, 0});
        box.closerToBoxPos = &closer.transform();
    });
}

}  // namespace content
