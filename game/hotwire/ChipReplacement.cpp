/*
 * Runs a chip swap as a chain of drags and shows the hints that go with it. A press chooses what
 * activeObj points at, Update moves that object while the button is held, and the release or a
 * trigger contact of the hatch decides what comes next. Timed moves run as coroutines that switch
 * on the colliders for the next stage once the move has ended. A reset stops those coroutines and
 * restores the starting layout. Hint steps travel as events to the overlay controller, which also
 * counts seated chips.
 */
#include "game/hotwire/ChipReplacement.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Tween.h"
#include "game/core/PrefKeys.h"
#include "game/core/Vibrations.h"

namespace game {

namespace {

// The chip's and the hatch's moves: a frame, then the step with that frame's time, while the
// share of the time so far is at most 1.
constexpr engine::TweenShape kChipMove{engine::TweenShape::Order::WaitThenAdd,
                                       engine::TweenShape::Bound::FractionUpTo};

}  // namespace

namespace math = engine::math;
using engine::Vector3;

void ChipHatch::OnTriggerEnter(engine::Collider& other) {
    // Calling an empty std::function throws, and the owner empties this one when it is destroyed.
    if (Entered)
        Entered(other);
}

// The positions recorded here are what ResetChips restores, so they must be read before anything
// moves.
void ChipReplacement::Start() {
    if (hatchCol)
        hatchStart = hatchCol->transform().position();
    if (oldChip)
        oldChipStart = oldChip->position();
    if (newChip)
        newChipStart = newChip->position();
    // Zero means the hints are still wanted. The value is read once, so a flag written later takes
    // effect only at the next Start.
    doOb = ReadPref(engine().prefs(), PrefKeys::ChipReplacementOB) == 0;

    using E = GameEvents;
    E::Subscribe<E::LidRemoved>(*this, [](const E::LidRemoved&) {
        E::Publish(E::OBEvents::OnBoardingTrigger{OnBoardingType::ChipReplacement});
    });
    E::Subscribe<E::Reset>(*this, &ChipReplacement::OnReset);
    E::Subscribe<E::InteractablePressed>(*this, &ChipReplacement::OnInteractablePressed);
    if (hatchCol) {
        ChipHatch* hatch = hatchCol->gameObject().GetComponent<ChipHatch>();
        if (!hatch)
            hatch = &hatchCol->gameObject().AddComponent<ChipHatch>();
        hatch->Entered = [this](engine::Collider& other) { OnHatchEntered(other); };
    }
}

// The callback captures this, so it must be cleared in case the hatch outlives the socket.
void ChipReplacement::OnDestroy() {
    if (hatchCol) {
        if (auto* hatch = hatchCol->gameObject().GetComponent<ChipHatch>())
            hatch->Entered = nullptr;
    }
}

void ChipReplacement::OnInteractablePressed(const GameEvents::InteractablePressed& msg) {
    if (isResetting || !msg.objPressed)
        return;
    const engine::GameObject* pressed = msg.objPressed.get();
    // Kept in hatch units, not pixels, so Update can subtract it directly from the scaled finger
    // position.
    initPos = Vector3(engine().input.mousePosition(), 0) * kTouchScale;
    if (hatchCol && pressed == &hatchCol->gameObject()) {
        activeObj = &hatchCol->transform();
        initX = hatchCol->transform().localPosition().x;
        // Touching the hatch re-arms OnReset, which otherwise ignores resets once one has
        // completed.
        hasReset = false;
        Vibrations::LightVibration(engine());
    } else if (chipPosCol && pressed == &chipPosCol->gameObject() && !chipRemoved) {
        // Blocks a second pull until ResetChips clears the flag.
        chipRemoved = true;
        activeObj = oldChip;
        Vibrations::MediumVibration(engine());
        PlayClip(1);
    } else if (newChipCol && pressed == &newChipCol->gameObject()) {
        // Off while the chip is carried, so the ray in RaisedRayHit can meet the socket instead of
        // the chip itself.
        newChipCol->SetEnabled(false);
        activeObj = newChip;
        if (hintObj)
            hintObj->SetActive(true);
    }
}

void ChipReplacement::Update() {
    const engine::Input& input = engine().input;
    if (!activeObj)
        return;
    if (input.GetMouseButton(0)) {
        if (hatchCol && activeObj.get() == &hatchCol->transform()) {
            Vector3 local = activeObj->localPosition();
            // Measured from the press point, not added up frame by frame. Pressing at x = 400 with
            // initX 0 and moving to x = 600 gives 0.015 - 0.01 = 0.005; the full travel of 0.0082
            // takes 328 pixels.
            local.x = std::clamp(input.mousePosition().x * kTouchScale - initPos.x + initX, 0.0f,
                                 kHatchTravel);
            activeObj->SetLocalPosition(local);
        }
        engine::Collider* hitCollider = nullptr;
        Vector3 point;
        const bool carried = activeObj == oldChip || activeObj == newChip;
        if (carried && RaisedRayHit(&hitCollider, &point))
            activeObj->SetPosition(point + activeObj->up() * kCarryLift);
    }
    if (input.GetMouseButtonUp(0))
        ReleaseChip();
}

void ChipReplacement::ReleaseChip() {
    if (!activeObj)
        return;
    if (activeObj == oldChip) {
        // The old chip is not put back on release: its body turns dynamic and falls while the new
        // chip rises.
        if (engine::Rigidbody* body = OldChipBody()) {
            body->isKinematic = false;
            body->useGravity = true;
            body->WakeUp();
        }
        activeObj = nullptr;
        StopCoroutine(presentRoutine_);
        presentRoutine_ = StartCoroutine(PresentNewChip(), "Chip.Present");
    } else if (activeObj == newChip) {
        engine::Collider* hitCollider = nullptr;
        Vector3 point;
        // Let go anywhere but the socket and the chip stays carried: the next touch drags it on.
        if (!RaisedRayHit(&hitCollider, &point) || hitCollider != chipPosCol.get())
            return;
        activeObj = nullptr;
        if (newChipCol)
            newChipCol->SetEnabled(false);
        StopCoroutine(seatRoutine_);
        seatRoutine_ = StartCoroutine(SeatNewChip(), "Chip.Seat");
    }
}

engine::Task ChipReplacement::PresentNewChip() {
    const Vector3 target = chipEntryPos ? chipEntryPos->position() : newChipStart;
    // The last step can overshoot the duration, so the share is capped: 0.51 s of 0.5 s would be
    // 1.02 and is taken as 1, ending exactly on the target.
    co_await engine::Tween(
        engine().time, kPresentTime,
        [&](float elapsed) {
            if (newChip)
                newChip->SetPosition(
                    math::Lerp(newChipStart, target, std::min(1.0f, elapsed / kPresentTime)));
        },
        kChipMove);
    // Enabled only after the rise, so a press cannot grab the chip while the tween is still
    // setting its position.
    if (newChipCol)
        newChipCol->SetEnabled(true);
    SendHint(2);
}

engine::Task ChipReplacement::SeatNewChip() {
    if (hintObj)
        hintObj->SetActive(false);
    // The glide starts where the chip was let go and ends where the old chip sat, which is the
    // seated position.
    const Vector3 from = newChip ? newChip->position() : oldChipStart;
    co_await engine::Tween(
        engine().time, kSeatTime,
        [&](float elapsed) {
            if (newChip)
                newChip->SetPosition(
                    math::Lerp(from, oldChipStart, std::min(1.0f, elapsed / kSeatTime)));
        },
        kChipMove);
    Vibrations::MediumVibration(engine());
    // Opening the hatch switched its collider off; it is needed again for the closing drag,
    // together with the trigger that detects the shut position.
    if (hatchCol)
        hatchCol->SetEnabled(true);
    if (closeCol)
        closeCol->SetEnabled(true);
    PlayClip(2);
    SendHint(3);
}

void ChipReplacement::OnHatchEntered(engine::Collider& other) {
    if (openCol && &other == openCol.get()) {
        // Switching off both colliders makes the contact count once, and clearing activeObj ends
        // the drag even though the finger is still down.
        if (hatchCol)
            hatchCol->SetEnabled(false);
        openCol->SetEnabled(false);
        activeObj = nullptr;
        Vibrations::MediumVibration(engine());
        PlayClip(0);
        SendHint(1);
    } else if (closeCol && &other == closeCol.get()) {
        if (hatchCol)
            hatchCol->SetEnabled(false);
        closeCol->SetEnabled(false);
        activeObj = nullptr;
        Vibrations::MediumVibration(engine());
        // A wrong answer can publish Reset from inside this call and start ResetChips, so the
        // colliders and activeObj are settled first.
        GameEvents::Publish(GameEvents::ChangedChip{&gameObject()});
        PlayClip(0);
        // The overlay's pictures are indexed 0 to 3, so step 4 matches none and hides them all.
        SendHint(4);
    }
}

void ChipReplacement::OnReset() {
    // Nothing has been touched on the hatch since the last completed reset, so there is nothing to
    // restore.
    if (hasReset)
        return;
    // The new chip's rise or its seating must not finish over the restored socket.
    StopCoroutine(presentRoutine_);
    StopCoroutine(seatRoutine_);
    StopCoroutine(resetRoutine_);
    resetRoutine_ = StartCoroutine(ResetChips(), "Chip.Reset");
}

engine::Task ChipReplacement::ResetChips() {
    activeObj = nullptr;
    // Presses are refused until the end of this sequence. If another reset restarts it midway, the
    // flag simply stays set and the hatch slides on from its current position.
    isResetting = true;
    if (hintObj)
        hintObj->SetActive(false);
    if (closeCol)
        closeCol->SetEnabled(false);
    const Vector3 from = hatchCol ? hatchCol->transform().position() : hatchStart;
    co_await engine::Tween(
        engine().time, kResetTime,
        [&](float elapsed) {
            if (hatchCol)
                hatchCol->transform().SetPosition(
                    math::Lerp(from, hatchStart, std::min(1.0f, elapsed / kResetTime)));
        },
        kChipMove);
    // Armed again only after the hatch has slid back, so the return move does not count as opening
    // it.
    if (openCol)
        openCol->SetEnabled(true);
    if (engine::Rigidbody* body = OldChipBody()) {
        // Kinematic again so gravity cannot pull the chip out of the socket, with its speed
        // cleared so the next drop starts from rest.
        body->isKinematic = true;
        body->useGravity = false;
        body->velocity = {0, 0, 0};
        body->angularVelocity = {0, 0, 0};
    }
    if (oldChip)
        oldChip->SetPosition(oldChipStart);
    if (newChipCol)
        newChipCol->SetEnabled(false);
    if (newChip)
        newChip->SetPosition(newChipStart);
    if (hatchCol)
        hatchCol->SetEnabled(true);
    chipRemoved = false;
    SendHint(0);
    isResetting = false;
    hasReset = true;
}

// Returns false without touching the outputs when there is no main camera or the ray hits nothing.
// On a screen 1920 pixels high the ray passes 240 pixels above the finger.
bool ChipReplacement::RaisedRayHit(engine::Collider** collider, Vector3* point) const {
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera)
        return false;
    const engine::Input& input = engine().input;
    engine::Vector2 at = input.mousePosition();
    at.y += static_cast<float>(input.screenHeight()) / 8;
    const auto hit = engine().physics.Raycast(camera->ScreenPointToRay(at));
    if (!hit)
        return false;
    *collider = hit->collider;
    *point = hit->point;
    return true;
}

// Null when the old chip or its body is absent; callers check before use.
engine::Rigidbody* ChipReplacement::OldChipBody() const {
    return oldChip ? oldChip->gameObject().GetComponent<engine::Rigidbody>() : nullptr;
}

void ChipReplacement::PlayClip(std::size_t index) {
    // A missing source, an index past the list or an empty slot plays nothing.
    if (chipAS && index < clips.size() && clips[index])
        chipAS->PlayOneShot(clips[index]);
}

void ChipReplacement::SendHint(int step) {
    if (doOb)
        GameEvents::Publish(GameEvents::ChipOBStepIncrease{step});
}

void ChipOBController::Start() {
    // With the flag set the overlay never subscribes, so it ignores every hint step.
    if (ReadPref(engine().prefs(), PrefKeys::ChipReplacementOB) != 0)
        return;
    GameEvents::Subscribe<GameEvents::ChipOBStepIncrease>(*this, &ChipOBController::OnStepIncrease);
}

void ChipOBController::OnStepIncrease(const GameEvents::ChipOBStepIncrease& msg) {
    const engine::Handle<engine::GameObject>* pictures[] = {&step1, &step2, &step3, &step4};
    for (int i = 0; i < 4; ++i) {
        // Exactly the picture whose index equals the step is shown: step 0 shows step1, step 3
        // shows step4.
        if (*pictures[i])
            (*pictures[i])->SetActive(msg.step == i);
    }
    // Step 3 is sent when a new chip is seated, so seatings are counted whether or not the answer
    // later proves right.
    if (msg.step != 3)
        return;
    engine::PrefsStore& prefs = engine().prefs();
    const int replaced = ReadPref(prefs, PrefKeys::ChipsReplaced);
    // From a stored count of 0, the first two seatings write 1 and 2; the third finds 2 and sets
    // the flag that turns the hints off.
    if (replaced > 1)
        WritePref(prefs, PrefKeys::ChipReplacementOB, 1);
    else
        WritePref(prefs, PrefKeys::ChipsReplaced, replaced + 1);
}

}  // namespace game
