/*
 * Steers the tool finger onto the first screw in the lid's list whose object is still active, so
 * the list's order is the working order and a screw counts as out once its object goes inactive.
 * When the pace asks for it, the hold is broken once per screw and the away_ pause delays the next
 * press.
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
                         engine::Handle<game::ToolsHolder> hand, Pacer& pacer)
    : lid_(std::move(lid)), hand_(std::move(hand)), pacer_(pacer) {}

void ScrewsPhase::Play(Finger& finger) {
    if (!lid_ || !HeldTool<game::Screwdriver>(hand_))
        return;
    if (away_.Running(finger))
        return;
    const game::Screw* next = nullptr;
    for (const auto& screw : lid_->screws) {
        if (screw && screw->gameObject().activeInHierarchy()) {
            next = screw.get();
            break;
        }
    }
    if (!next) {
        finger.Lift();
        return;
    }
    const Pace& pace = pacer_.pace();
    // With letGoAt 0.5 and an unscrewTime of 2, the finger lets go at 1 second. Remembering the
    // screw in letGo_ lets the second hold run through.
    if (pace.letGoAt > 0 && finger.down() && next != letGo_ &&
        next->secondsOnScrewDriver >= pace.letGoAt * next->unscrewTime) {
        letGo_ = next;
        finger.Release();
        away_.Start(pace.letGoFor);
        return;
    }
    if (const auto target = finger.ToolFingerFor(AimPointOf(next->gameObject())))
        finger.PressOrSlide(*target, pacer_.Speed(kSlideSpeed));
}

}  // namespace tools
