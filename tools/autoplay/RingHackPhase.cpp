#include "tools/autoplay/RingHackPhase.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/heist/ToolsHolder.h"
#include "game/puzzles/CircleHackController.h"
#include "game/puzzles/CircleHackView.h"
#include "game/puzzles/HackingPhone.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/PhaseKit.h"

namespace tools {

namespace {

constexpr float kDegrees = 3.14159265f / 180;

}  // namespace

RingHackPhase::RingHackPhase(engine::Handle<game::ToolsHolder> hand, Pacer& pacer)
    : hand_(std::move(hand)), pacer_(pacer) {}

void RingHackPhase::Play(Finger& finger) {
    if (done_)
        return;
    if (settling_) {
        settling_ = false;
        settle_.Start(kSettleTime);
    }
    if (settle_.Running(finger))
        return;
    const auto* phone = HeldTool<game::HackingPhone>(hand_);
    const game::CircleHackController* hack = phone ? phone->circleHackController.get() : nullptr;
    const game::CircleHackView* view = hack ? hack->view.get() : nullptr;
    if (!view || !view->gameObject().activeInHierarchy())
        return;
    if (!hack->isHacking) {
        // The last ring has snapped: the key and the ignition do the rest.
        finger.Lift();
        done_ = true;
        return;
    }
    const int index = hack->currentRing;
    if (index < 0 || index >= static_cast<int>(view->rings.size()) ||
        !view->rings[static_cast<std::size_t>(index)])
        return;
    const engine::Image& ring = *view->rings[static_cast<std::size_t>(index)];
    const engine::RectTransform* rect = ring.rectTransform();
    if (!rect)
        return;
    const auto corners = rect->GetWorldCorners();
    const engine::Vector2 centre = rect->position();
    const float radius = kGrip * glm::length(corners[3] - corners[0]);
    if (radius < 2)
        return;  // the screen has not been placed over the phone yet
    auto at = [&](float degrees) {
        return centre +
               radius * engine::Vector2(std::cos(degrees * kDegrees), std::sin(degrees * kDegrees));
    };
    if (!finger.down()) {
        finger.Press(at(fingerAngle_));
        return;
    }
    // The ring turns against the finger: going round anticlockwise takes its angle down.
    const float angle = engine::math::Repeat(ring.transform().localEulerAngles().z, 360);
    const float remaining = angle <= 180 ? angle : angle - 360;
    // Round the ring no faster than the finger goes: its speed along the arc, as degrees.
    const float fingerTurn = pacer_.Speed(1e9f) * finger.screenSize().y / radius / kDegrees;
    const float most = std::min(kTurnSpeed, fingerTurn) * finger.engine().time.unscaledDeltaTime();
    const float turn = std::clamp(remaining, -most, most);
    fingerAngle_ += turn;
    finger.MoveTo(at(fingerAngle_));
}

}  // namespace tools
