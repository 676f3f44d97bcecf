/*
 * Play runs once a frame and does nothing until the hand holds a Blowtorch. It then keeps the
 * finger on the clamp, apart from one pause for the regrip, and lifts it when the collider is gone
 * or the torch is done.
 */
#include "tools/autoplay/WheelBootPhase.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/heist/ToolsHolder.h"
#include "game/puzzles/Blowtorch.h"
#include "game/puzzles/WheelBoot.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/PhaseKit.h"

namespace tools {

WheelBootPhase::WheelBootPhase(engine::Handle<game::WheelBoot> boot,
                               engine::Handle<game::ToolsHolder> hand, Pacer& pacer)
    : boot_(std::move(boot)), hand_(std::move(hand)), pacer_(pacer) {}

void WheelBootPhase::Play(Finger& finger) {
    const auto* torch = HeldTool<game::Blowtorch>(hand_);
    if (!torch)
        return;
    if (!boot_ || !boot_->col || !boot_->col->enabled() || torch->torchingDone) {
        finger.Lift();
        return;
    }
    if (wait_.Running(finger))
        return;
    const Pace& pace = pacer_.pace();
    // The torch's timer counts down: with letGoAt 0.3 the finger lets go once less than 70% of
    // torchTime is left, and with 0 at half.
    const float regripAt = pace.letGoAt > 0 ? pace.letGoAt : 0.5f;
    if (!regripped_ && torch->timer < torch->torchTime * (1 - regripAt)) {
        regripped_ = true;
        wait_.Start(pace.letGoAt > 0 ? pace.letGoFor : kRegripTime);
        finger.Release();
        return;
    }
    if (const auto target = finger.ToolFingerFor(boot_->col->bounds().center()))
        finger.PressOrSlide(*target, pacer_.Speed(kSlideSpeed));
}

}  // namespace tools
