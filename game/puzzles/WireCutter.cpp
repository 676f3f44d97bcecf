#include "game/puzzles/WireCutter.h"

#include "engine/anim/Animator.h"
#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/ScopeGuard.h"
#include "engine/tasks/Tween.h"
#include "game/hotwire/Cable.h"

namespace game {

void WireCutter::OnTriggerEnter(engine::Collider& other) {
    Cable* cable = other.gameObject().GetComponent<Cable>();
    if (!cable || cable->IsSplit)
        return;
    StartCoroutine(QueueCut(cable), "WireCutter.QueueCut");
}

engine::Task WireCutter::QueueCut(engine::Handle<Cable> cable) {
    // Checked again on waking: another queued cut may have taken the cutter in that frame.
    while (isCutting)
        co_await engine::WaitWhile([this] { return isCutting; });
    isCutting = true;

    engine::Transform& self = transform();
    const engine::Vector3 homeLocal = self.localPosition();
    const engine::Handle<engine::Transform> parent = self.parent();
    // Back in the hand and free for the next cut, however the cut ends: the hand hides the
    // cutter right after the last cable, in the middle of its glide back.
    const engine::ScopeGuard guard([cutterHandle = engine::Handle<WireCutter>(this), parent] {
        WireCutter* cutter = cutterHandle.get();
        if (!cutter || cutter->gameObject().isDestroyed())
            return;
        engine::Transform* hand = parent.get();
        if (hand && !hand->gameObject().isDestroyed() && cutter->transform().parent() != hand)
            cutter->transform().SetParent(hand);
        cutter->isCutting = false;
    });
    // Left where it is while the finger moves on.
    self.SetParent(nullptr);

    float wait = 0;
    if (animator) {
        animator->SetTrigger("Cut");
        // Still the state the trigger leaves: triggers are taken at the animator's next update.
        wait = animator->GetCurrentAnimatorStateInfo(0).length - kCutLead;
    }
    co_await engine::WaitSeconds(wait);

    if (cable)
        cable->Cut();
    self.SetParent(parent.get());

    // Each frame closes the share of the gap the time before it gives: home after the return
    // time, busy until the recovery time.
    co_await engine::Tween(engine().time, kRecoverTime,
                           [&](float elapsed) {
                               self.SetLocalPosition(engine::math::Lerp(
                                   self.localPosition(), homeLocal, elapsed / kReturnTime));
                           },
                           {engine::TweenShape::Order::WaitThenStep});
}

}  // namespace game
