/*
 * Places the tool with coroutines and then works it from the finger, frame by frame. Start glides
 * it into a wedge point and Jam rams it into a key hole; each sequence raises its ready flag as
 * its last act, and Update calls the matching handler only while that flag is up and a touch has
 * begun. Both handlers measure vertical finger travel from the point of the press, share
 * latestPercent as best progress so far, and step through sections at a third, two thirds and the
 * full distance. Levering ends in the wedge point's Open, the ignition turn in
 * IgnitionStepComplete.
 */
#include "game/puzzles/Screwdriver.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpawnEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Tween.h"
#include "game/core/CameraShaker.h"
#include "game/core/GameEvents.h"
#include "game/core/Vibrations.h"
#include "game/puzzles/KeyHole.h"
#include "game/puzzles/Screw.h"
#include "game/puzzles/WedgePoint.h"

namespace game {

namespace {

bool IsScrew(const engine::Collider& other) {
    return other.gameObject().GetComponent<Screw>() != nullptr;
}

// Progress each levering section needs before the next one can start.
constexpr float kFirstSection = 0.333f;
// The ignition turn steps at the same two values, and in both modes the last section ends at 1, so
// changing these alters both gestures.
constexpr float kSecondSection = 0.666f;

}  // namespace

void Screwdriver::Start() {
    StartCoroutine(WedgeToPoint(), "Screwdriver.WedgeToPoint");
}

void Screwdriver::Update() {
    const engine::Input& input = engine().input;
    if (canRotate && model)
        model->Rotate({0, 0, rotationSpeed * engine().time.deltaTime()});
    // Raised before the handlers below run, because they take the drag's start on the press frame
    // alone. Set any later, opening would still be down from the last section and that press would
    // be missed.
    if (input.GetMouseButtonDown(0)) {
        twisting = true;
        opening = true;
    }
    if (readyToOpen && opening)
        HandleWedgeOpening();
    if (readyForIgnition && twisting)
        HandleJamIgnition();
}

void Screwdriver::OnTriggerEnter(engine::Collider& other) {
    if (IsScrew(other))
        canRotate = true;
}

void Screwdriver::OnTriggerExit(engine::Collider& other) {
    if (IsScrew(other))
        canRotate = false;
}

// With no usable wedge point this ends before the tool has moved, and readyToOpen stays false, so
// Update never starts levering; that leaves a tool that just spins on screws.
engine::Task Screwdriver::WedgeToPoint() {
    wedgePoint = engine().scenes.FindObjectOfType<WedgePoint>();
    if (!wedgePoint || !wedgePoint->col || !wedgePoint->col->enabled() || !wedgePoint->endPoint)
        co_return;

    // Saved while still parented: once detached, the local position would be a world position and
    // of no use for putting the tool back in the hand.
    ogPos = transform().localPosition();
    ogParent = transform().parent();
    // Off the hand, so the finger no longer moves it.
    transform().SetParent(nullptr);

    const bool wedged = co_await engine::Tween(
        engine().time, kWedgeInTime,
        [&](float elapsed) {
            // The target is read every frame: the box may still be settling.
            const engine::Transform& end = *wedgePoint->endPoint;
            // The blend starts from the current pose, not the first one, so each frame closes a
            // share of the gap that is left: at 0.25 s of 0.5 s, t is 0.5 and the remaining gap is
            // halved.
            const float t = elapsed / kWedgeInTime;
            transform().SetPosition(engine::math::Lerp(transform().position(), end.position(), t));
            transform().SetRotation(engine::math::Lerp(transform().rotation(), end.rotation(), t));
        },
        {}, [&] { return wedgePoint && wedgePoint->endPoint; });
    if (!wedged)
        co_return;
    Vibrations::MediumVibration(engine());
    readyToOpen = true;
}

float Screwdriver::PointerViewportY() const {
    const engine::Input& input = engine().input;
    const int height = input.screenHeight();
    // A screen without height yields 0 instead of a division by zero.
    return height > 0 ? input.mousePosition().y / static_cast<float>(height) : 0.0f;
}

void Screwdriver::HandleWedgeOpening() {
    const engine::Input& input = engine().input;
    if (input.GetMouseButtonDown(0)) {
        const int width = input.screenWidth();
        const float x = width > 0 ? input.mousePosition().x / static_cast<float>(width) : 0.0f;
        mouseStartPos = {x, PointerViewportY(), 0};
        mouseEndPos = mouseStartPos - engine::Vector3(0, kFullDrag, 0);
    }
    if (!input.GetMouseButton(0))
        return;

    const float y = PointerViewportY();
    lerpPercent = 1 - (y - mouseEndPos.y) / (mouseStartPos.y - mouseEndPos.y);
    percentDistance = engine::math::Clamp01(lerpPercent);
    Vibrations::LightVibration(engine());

    // Creak, lever and effect answer to new best progress only; holding still or sliding back up
    // leaves the lever where it is.
    if (percentDistance > latestPercent) {
        if (screwDriverAS)
            screwDriverAS->Play();
        if (wedgePoint && wedgePoint->endPoint && wedgePoint->startPoint) {
            // Turned by the best progress before this frame's, so the lever trails the finger.
            transform().SetRotation(engine::math::Lerp(wedgePoint->endPoint->rotation(),
                                                       wedgePoint->startPoint->rotation(),
                                                       latestPercent));
            if (wedgeVFX)
                engine::SpawnEffect(scene(), *wedgeVFX, wedgePoint->startPoint->position());
        }
    }
    latestPercent = std::max(latestPercent, percentDistance);

    // sectionCount selects the one threshold that applies, so a call passes one section at most.
    // After a first drag all the way to 1, the next two touches each pass theirs on the press.
    if (latestPercent >= 1 && sectionCount == 2) {
        WedgeSucceeded();
    } else if ((latestPercent >= kSecondSection && sectionCount == 1) ||
               (latestPercent >= kFirstSection && sectionCount == 0)) {
        PassSection();
    }
}

void Screwdriver::PassSection() {
    ++sectionCount;
    // The rest of this drag is ignored: the next section needs a new touch.
    opening = false;
    Vibrations::MediumVibration(engine());
    if (screwDriverAS) {
        screwDriverAS->SetPitch(engine().random.Range(0.85f, 1.1f));
        if (!clips.empty())
            screwDriverAS->SetClip(clips[0]);
    }
}

void Screwdriver::WedgeSucceeded() {
    // Back in the hand.
    transform().SetParent(ogParent.get(), false);
    // Set after the parent, since ogPos is relative to the hand. The rotation was not saved; the
    // tool returns unrotated.
    transform().SetLocalPosition(ogPos);
    transform().SetLocalRotation(engine::math::Identity());
    latestPercent = 0;
    if (engine::Camera* camera = engine::Camera::main(engine())) {
        if (auto* shaker = camera->GetComponent<CameraShaker>())
            shaker->Shake();
    }
    Vibrations::HeavyVibration(engine());
    // The clip list is authored and may be short, so its size is checked before each index.
    if (screwDriverAS && clips.size() > 1)
        screwDriverAS->PlayOneShot(clips[1]);
    if (wedgePoint)
        wedgePoint->Open();
    readyToOpen = false;
}

// ---- Ignition mode

void Screwdriver::Jam() {
    // May find nothing; JamSequence checks the key hole and its three poses, logs and gives up
    // before the tool leaves the hand.
    keyHole = engine().scenes.FindObjectOfType<KeyHole>();
    StartCoroutine(JamSequence(), "Screwdriver.JamSequence");
}

// The handle is taken by value so that the coroutine keeps its own copy across frames. Nothing
// tells the caller that the target went away halfway, which is why JamSequence checks the key hole
// again itself.
engine::Task Screwdriver::MoveOnto(engine::Handle<engine::Transform> target) {
    co_await engine::Tween(engine().time, kJamMoveTime, [&](float elapsed) {
        if (!target)
            return false;
        const float t = elapsed / kJamMoveTime;
        transform().SetPosition(engine::math::Lerp(transform().position(), target->position(), t));
        transform().SetRotation(engine::math::Lerp(transform().rotation(), target->rotation(), t));
        return true;
    });
}

engine::Task Screwdriver::JamSequence() {
    if (!keyHole || !keyHole->openingPos || !keyHole->insertPos || !keyHole->jamPos) {
        engine().log.Error(name() + ": no key hole to jam");
        co_return;
    }
    // Off the hand, so the finger no longer moves it.
    transform().SetParent(nullptr);
    co_await MoveOnto(keyHole->openingPos);
    co_await engine::WaitSeconds(kJamMoveTime);
    // The car (and its key hole) may have gone while we waited.
    if (!keyHole)
        co_return;
    co_await MoveOnto(keyHole->insertPos);
    co_await engine::NextFrame{};
    Vibrations::MediumVibration(engine());

    // Rammed home, faster every frame: the travel grows with the square of the frame count.
    float pace = 0;
    float travel = 0;
    // At 0.02 s a frame, pace grows 0.02, 0.04, 0.06 and travel runs 0.02, 0.06, 0.12, 0.20, 0.30,
    // so the fifth frame ends the ram. v is then 0.08, 0.24, 0.48, 0.8 and 1.2: two light pulses,
    // a medium and two heavy.
    while (travel < kJamRamTime) {
        if (!keyHole || !keyHole->insertPos || !keyHole->jamPos)
            co_return;
        pace += engine().time.deltaTime();
        travel += pace;
        const float v = travel / kJamRamTime;
        // Blended between two fixed poses, unlike the glides, so v is the real share of the way
        // in.
        transform().SetPosition(
            engine::math::Lerp(keyHole->insertPos->position(), keyHole->jamPos->position(), v));
        transform().SetRotation(keyHole->insertPos->rotation());
        if (v < 0.333f)
            Vibrations::LightVibration(engine());
        else if (v < 0.666f)
            Vibrations::MediumVibration(engine());
        else if (v < 2)
            Vibrations::HeavyVibration(engine());
        co_await engine::NextFrame{};
    }

    if (jamVFX && vfxPos)
        engine::SpawnEffect(scene(), *jamVFX, vfxPos->position(), vfxPos->rotation());
    if (screwDriverAS && clips.size() > 2) {
        screwDriverAS->SetClip(clips[2]);
        screwDriverAS->Play();
    }
    Vibrations::HeavyVibration(engine());
    co_await engine::WaitSeconds(kJamSettleTime);
    readyForIgnition = true;
}

void Screwdriver::HandleJamIgnition() {
    const engine::Input& input = engine().input;
    if (input.GetMouseButtonDown(0)) {
        const int width = input.screenWidth();
        const float x = width > 0 ? input.mousePosition().x / static_cast<float>(width) : 0.0f;
        mouseStartPos = {x, PointerViewportY(), 0};
        mouseEndPos = mouseStartPos + engine::Vector3(0, kFullTwist, 0);
        if (model)
            initRot = model->localRotation();
        rotationsSet = true;
    }
    // A touch that began before the screwdriver was ready never set a start: no turn from it.
    if (!input.GetMouseButton(0) || !rotationsSet)
        return;

    const float y = PointerViewportY();
    // The mirror of the levering drag, upward: pressed at 0.30 the full swipe ends at 0.45, and a
    // finger at 0.36 gives 1 - 0.09 / 0.15 = 0.4. Passing a section here does not end the touch,
    // so one swipe can carry the whole turn.
    lerpPercent = 1 - (mouseEndPos.y - y) / (mouseEndPos.y - mouseStartPos.y);
    percentDistance = engine::math::Clamp01(lerpPercent);
    Vibrations::LightVibration(engine());

    if (percentDistance > latestPercent && model) {
        // Turned by the best progress before this frame's, so the key trails the finger.
        model->SetLocalRotation(
            engine::math::Slerp(initRot, engine::math::Euler(-20, 0, -90), latestPercent));
    }
    latestPercent = std::max(latestPercent, percentDistance);

    // One section per frame: the turn completes on the third frame past the full swipe.
    if (latestPercent >= 1 && jamSectionCount == 2) {
        Vibrations::HeavyVibration(engine());
        latestPercent = 0;
        GameEvents::Publish(GameEvents::IgnitionStepComplete{});
        // Update stops calling this once the flag is down, so further swipes cannot announce the
        // step until a jam sequence raises it again.
        readyForIgnition = false;
    } else if ((latestPercent >= kSecondSection && jamSectionCount == 1) ||
               (latestPercent >= kFirstSection && jamSectionCount == 0)) {
        ++jamSectionCount;
        Vibrations::MediumVibration(engine());
    }
}

}  // namespace game
