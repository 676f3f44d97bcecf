/*
 * Picks its target afresh on each call and keeps no index: the finger goes to the first screw in
 * the lid's list that is still active. A screw going inactive is what moves it on.
 */
#include "tools/autoplay/ScrewsPhase.h"

#include "engine/scene/GameObject.h"
#include "game/heist/ToolsHolder.h"
#include "game/puzzles/Screw.h"
#include "game/puzzles/Screwdriver.h"
#include "game/puzzles/ScrewsPuzzle.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/PhaseKit.h"

namespace tools {

ScrewsPhase::ScrewsPhase(engine::Handle<game::ScrewsPuzzle> lid,
                         engine::Handle<game::ToolsHolder> hand)
    : lid_(std::move(lid)), hand_(std::move(hand)) {}

void ScrewsPhase::Play(Finger& finger) {
    if (!lid_ || !HeldTool<game::Screwdriver>(hand_))
        return;
    const game::Screw* next = nullptr;
    for (const auto& screw : lid_->screws) {
        // Empty entries are passed over just like screws already out.
        if (screw && screw->gameObject().activeInHierarchy()) {
            next = screw.get();
            break;
        }
    }
    if (!next) {
        finger.Lift();
        return;
    }
    // Without a finger position for this screw, the finger stays as it was.
    if (const auto target = finger.ToolFingerFor(AimPointOf(next->gameObject())))
        finger.PressOrSlide(*target, kSlideSpeed);
}

}  // namespace tools
