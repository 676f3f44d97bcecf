#pragma once

#include <memory>
#include <string>

#include "content/models/ModelKit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace game {
class PipePuzzle;
struct PipePuzzleConfig;
}  // namespace game

namespace content {

// The power-pipe board layouts (one template each), the config listing them by difficulty and
// the burst of a connected board; registered once with the templates.
struct PipeBoardAssets {
    std::shared_ptr<const game::PipePuzzleConfig> config;
    const engine::Template* completeVFX = nullptr;
};
PipeBoardAssets RegisterPipeBoards(engine::TemplateRegistry& templates);

// The board holder standing on the seat box's board at `at`; its holder object is the step's
// answer object. Its layout is placed when the player reaches the open box. About twelve by
// nine centimetres.
game::PipePuzzle& AddPipeBoard(engine::GameObject& parent, std::string name, const Placement& at,
                               const PipeBoardAssets& assets);

}  // namespace content
