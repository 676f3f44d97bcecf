#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"

namespace engine {
class Animator;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct HighjackStep;
class StepView;

// The hotwire overlay: countdown label, the timeline of step icons in slots, falling penalty
// numbers and the red vignette. Controls only: the hotwire controller drives every change.
class HotwireView : public engine::Component {
public:
    static constexpr float kSwapDuration = 0.25f;
    // Canvas units the swap arc rises (and the other icon dips) at a curve value of 1.
    static constexpr float kSwapArcHeight = 100;
    static constexpr float kFallingNumLifetime = 2;

    // Authored.
    engine::Handle<engine::Text> countDown;
    // The pill behind the countdown: hidden until the first tick writes the label.
    engine::Handle<engine::GameObject> countDownPanel;
    engine::Handle<engine::GameObject> panelAnchor;
    engine::Handle<engine::Transform> timelineParent;
    const engine::Template* stepViewPrefab = nullptr;
    const engine::Template* stepSlotPrefab = nullptr;
    const engine::Template* fallingNumberPrefab = nullptr;
    engine::Handle<engine::RectTransform> fallingNumSpawnPoint;
    // Height profile of the swap arc over normalised time; unset keeps the icons on the line.
    std::function<float(float)> swapAnimCurve;
    engine::Handle<engine::Animator> vignetteAnimator;
    // Distance between neighbouring slot centres; the row is centred on timelineParent.
    float slotSpacing = 140;

    // Entry i is the icon shown at position i; the slots are in position order.
    std::vector<engine::Handle<StepView>> steps;
    std::vector<engine::Handle<engine::GameObject>> stepSlots;

    // The overlay without the timeline row, and without the countdown until it is written.
    void Show();
    // The countdown label set to `text`, its pill shown.
    void SetCountdown(const std::string& text);
    void Hide();
    void ShowTimeline();
    void HideTimeLine();
    void MakeTransparent();

    // A new slot at the end of the row with a new icon showing `info.icon`; returns the icon.
    StepView* AddStep(const HighjackStep& info);
    void ClearTimeLine();
    // Shuffles the icons without animation and without selecting any.
    void JumbleSteps();
    // Selects `toMove` and exchanges the two icons' positions; the list order changes at once,
    // the icons follow (on opposite arcs when animated).
    void Swap(StepView& toMove, StepView& toReplace, bool isAnimated);
    // "-val" falling from the spawn point, gone two seconds later.
    void SpawnFallingNum(int val);

    // Falling numbers whose timers the deactivation stopped would otherwise come back with
    // the next mission's overlay.
    void OnDisable() override;

private:
    int IndexOf(const StepView& icon) const;
    // The slot of the icon's place in the list, which is where it belongs.
    engine::Transform* SlotOf(const StepView& icon) const;
    void SeatInItsSlot(StepView& icon);
    // Where the icon shows along the row (its slot's position plus its offset in the slot).
    static engine::Vector3 RowPosition(const StepView& icon);
    void LayOutSlots();
    engine::Task SwapAnimation(engine::Handle<StepView> mover, engine::Handle<StepView> replaced,
                               unsigned flight);
    engine::Task DestroyLater(engine::Handle<engine::GameObject> target, float seconds);

    std::vector<engine::Handle<engine::GameObject>> fallingNumbers_;
    unsigned flights_ = 0;  // swaps so far: each numbers the icons it moves
};

}  // namespace game
