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
                               engine::Handle<game::ToolsHolder> hand)
    : boot_(std::move(boot)), hand_(std::move(hand)) {}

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
    if (!regripped_ && torch->timer < torch->torchTime * 0.5f) {
        regripped_ = true;
        wait_.Start(kRegripTime);
        finger.Release();
        return;
    }
    if (const auto target = finger.ToolFingerFor(boot_->col->bounds().center()))
        finger.PressOrSlide(*target, kSlideSpeed);
}

}  // namespace tools
