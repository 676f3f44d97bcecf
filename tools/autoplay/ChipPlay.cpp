/*
 * Works one chip socket as a state machine that plans at most one finger action a frame. Play
 * first deals with a reset, then carries on the stroke or carry under way, then lifts a finger
 * left from a tap and sits out the pause. Only after that does it read the socket's colliders to
 * choose the next action, so each choice starts with the finger up. The order of these checks
 * matters, since the later ones rely on the earlier ones having returned.
 */
#include "tools/autoplay/ChipPlay.h"

#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/hotwire/ChipReplacement.h"
#include "tools/autoplay/Finger.h"

namespace tools {

using engine::Vector2;

ChipPlay::ChipPlay(engine::Handle<game::ChipReplacement> chip, Pacer& pacer)
    : chip_(std::move(chip)), pacer_(&pacer) {}

bool ChipPlay::Play(Finger& finger) {
    game::ChipReplacement* chip = chip_.get();
    if (!chip || !chip->hatchCol || !chip->openCol || !chip->closeCol || !chip->chipPosCol ||
        !chip->newChipCol || !chip->newChip)
        return false;
    // A reset puts the socket's state back, so the stroke is dropped and the next action is chosen
    // afresh from the colliders.
    if (chip->isResetting) {
        finger.Lift();
        stroke_ = Stroke::None;
        return false;
    }
    const bool hatchLive = chip->hatchCol->enabled();
    const bool seated = chip->closeCol->enabled();
    // Shut: the new chip rests in the socket and the hatch is still again.
    const bool shut =
        !hatchLive && !seated && chip->chipRemoved && !chip->activeObj &&
        engine::math::Magnitude(chip->newChip->position() - chip->oldChipStart) < 1e-4f;

    // A stroke under way goes on until the hatch stops moving with it.
    if (stroke_ == Stroke::Open || stroke_ == Stroke::Close) {
        const bool opening = stroke_ == Stroke::Open;
        const bool held = chip->activeObj.get() == &chip->hatchCol->transform();
        const float step = finger.Pixels(pacer_->Speed(kStrokeSpeed));
        const float x = finger.position().x + (opening ? step : -step);
        const bool edge = x < 4 || x > finger.screenSize().x - 4;
        // Counted in unscaled time while the step uses scaled time: with the game's time stopped
        // the finger stands still, yet the stroke still ends after kLongestStroke.
        strokeTime_ += finger.engine().time.unscaledDeltaTime();
        // Ending a stroke does not mean the hatch is fully moved. If its colliders still ask for
        // it, another stroke begins after the pause.
        if (!held || edge || strokeTime_ > kLongestStroke) {
            finger.Lift();
            stroke_ = Stroke::None;
            wait_.Start(pacer_->TapGap(kPause));
            return false;
        }
        finger.MoveTo({x, finger.position().y});
        return false;
    }
    if (stroke_ == Stroke::Carry) {
        const auto target = finger.ToolFingerFor(chip->chipPosCol->bounds().center());
        if (!target) {
            finger.Lift();
            stroke_ = Stroke::None;
            return false;
        }
        // The finger is up here when the chip was let go beside the socket; after a pick-up it is
        // already down and just slides.
        if (!finger.down()) {
            finger.Press(*target);
            return false;
        }
        // frames_ goes up only on frames when the finger is at the target, so the chip is dropped
        // on the third of them.
        if (finger.MoveToward(*target, finger.Pixels(pacer_->Speed(0.6f))) && ++frames_ > 2) {
            finger.Release();
            stroke_ = Stroke::None;
            wait_.Start(pacer_->TapGap(kPause));
        }
        return false;
    }
    // Ends the tap on the socket one frame after its press. It must come before the pause check,
    // or the finger would stay down for the whole pause.
    if (finger.down()) {
        finger.Release();
        stroke_ = Stroke::None;
        wait_.Start(pacer_->TapGap(kPause));
        return false;
    }
    if (wait_.Running(finger))
        return false;
    if (shut)
        return true;

    const auto tapAt = [&finger](const engine::Collider& col) -> std::optional<Vector2> {
        const auto at = finger.ToScreen(col.bounds().center());
        if (!at || !finger.OnScreen(*at))
            return std::nullopt;
        return at;
    };
    frames_ = 0;
    strokeTime_ = 0;
    if (chip->activeObj.get() == chip->newChip.get()) {
        // Let go beside the socket: the next touch carries it on.
        stroke_ = Stroke::Carry;
        return false;
    }
    // A seated chip decides the direction: with both openCol and closeCol enabled the stroke is
    // Close.
    if (hatchLive && (chip->openCol->enabled() || seated)) {
        if (const auto at = tapAt(*chip->hatchCol)) {
            finger.Press(*at);
            stroke_ = seated ? Stroke::Close : Stroke::Open;
        }
        return false;
    }
    if (!chip->openCol->enabled() && !chip->chipRemoved) {
        if (const auto at = tapAt(*chip->chipPosCol)) {
            finger.Press(*at);
            wait_.Start(pacer_->TapGap(kPause));
        }
        return false;
    }
    if (chip->newChipCol->enabled()) {
        if (const auto at = tapAt(*chip->newChipCol)) {
            finger.Press(*at);
            stroke_ = Stroke::Carry;
        }
    }
    return false;
}

}  // namespace tools
