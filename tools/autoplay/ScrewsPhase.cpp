#include "tools/autoplay/ScrewsPhase.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/heist/ToolsHolder.h"
#include "game/puzzles/Screw.h"
#include "game/puzzles/Screwdriver.h"
#include "game/puzzles/ScrewsPuzzle.h"
#include "tools/autoplay/Finger.h"

namespace tools {

ScrewsPhase::ScrewsPhase(engine::Handle<game::ScrewsPuzzle> lid,
                         engine::Handle<game::ToolsHolder> hand)
    : lid_(std::move(lid)), hand_(std::move(hand)) {}

void ScrewsPhase::Play(Finger& finger) {
    if (!lid_ || !hand_)
        return;
    const auto* driver = dynamic_cast<const game::Screwdriver*>(hand_->activeTool.get());
    if (!driver || !driver->gameObject().activeInHierarchy())
        return;
    const game::Screw* next = nullptr;
    for (const auto& screw : lid_->screws) {
        if (screw && screw->gameObject().activeInHierarchy()) {
            next = screw.get();
            break;
        }
    }
    if (!next) {
        if (finger.down())
            finger.Release();
        return;
    }
    const auto* volume = next->gameObject().GetComponent<engine::Collider>();
    const engine::Vector3 at = volume ? volume->bounds().center() : next->transform().position();
    const auto target = finger.ToolFingerFor(at);
    if (!target)
        return;
    if (!finger.down()) {
        finger.Press(*target);
        return;
    }
    const float pixels = kSlideSpeed * finger.screenSize().y * finger.engine().time.deltaTime();
    finger.MoveToward(*target, pixels);
}

}  // namespace tools
