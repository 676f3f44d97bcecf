#include "game/puzzles/WireCutter.h"

#include "engine/anim/Animator.h"
#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/hotwire/Cable.h"

namespace game {

namespace {

// Puts the cutter back in the hand and frees it for the next cut, however the cut ends: the
// hand hides the cutter right after the last cable, in the middle of its glide back.
class CutGuard {
public:
    CutGuard(WireCutter& cutter, engine::Handle<engine::Transform> parent)
        : cutter_(&cutter), parent_(std::move(parent)) {}
    CutGuard(const CutGuard&) = delete;
    CutGuard& operator=(const CutGuard&) = delete;
    ~CutGuard() {
        WireCutter* cutter = cutter_.get();
        if (!cutter || cutter->gameObject().isDestroyed())
            return;
        engine::Transform* parent = parent_.get();
        if (parent && !parent->gameObject().isDestroyed() && cutter->transform().parent() != parent)
            cutter->transform().SetParent(parent);
        cutter->isCutting = false;
    }

private:
    engine::Handle<WireCutter> cutter_;
    engine::Handle<engine::Transform> parent_;
};

}  // namespace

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
    const CutGuard guard(*this, parent);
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

    float elapsed = 0;
    while (elapsed < kRecoverTime) {
        co_await engine::NextFrame{};
        self.SetLocalPosition(
            engine::math::Lerp(self.localPosition(), homeLocal, elapsed / kReturnTime));
        elapsed += engine().time.deltaTime();
    }
}

}  // namespace game
