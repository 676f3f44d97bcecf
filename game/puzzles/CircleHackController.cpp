#include "game/puzzles/CircleHackController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/tasks/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/core/Vibrations.h"
#include "game/puzzles/CircleHackView.h"

namespace game {

namespace math = engine::math;
using engine::Vector3;

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
// Below this many pixels from the ring's centre a finger gives no direction to turn by.
constexpr float kMinRadius = 1e-3f;

}  // namespace

// The key descends once at the start and once per solved ring, and the last descent must land on
// the final entry. Of 3 rings, playing 3 uses indices 0 to 3, so 4 entries; playing 1 starts at
// index 1 and ends at 2, so 3 entries.
int CircleHackController::KeyPositionsNeeded(int ringCount, int rings) {
    // The first descent heads one step further down when the hack starts on the third ring.
    const int startIndex = ringCount - rings == 2 ? 1 : 0;
    return startIndex + rings + 1;
}

namespace {

int RingsToSolve(Difficulty dif, int ringCount) {
    return std::clamp(static_cast<int>(dif), 1, std::max(ringCount, 1));
}

}  // namespace

bool RingHackPhone::Serves(Difficulty difficulty) const {
    return rings > 0 && CircleHackController::KeyPositionsNeeded(
                            rings, RingsToSolve(difficulty, rings)) == keyPositions;
}

RingHackPhone CircleHackController::Phone() const {
    return {RingCount(), static_cast<int>(keyPositions.size())};
}

void CircleHackController::Init(Difficulty dif) {
    if (view)
        view->Show();
    const int count = RingCount();
    ringDifficulty = RingsToSolve(dif, count);
    if (count > 0 &&
        static_cast<int>(keyPositions.size()) != KeyPositionsNeeded(count, ringDifficulty)) {
        engine().log.Error(name() + ": keyPositions holds " + std::to_string(keyPositions.size()) +
                           " entries; a hack of " + std::to_string(ringDifficulty) + " of " +
                           std::to_string(count) + " rings needs " +
                           std::to_string(KeyPositionsNeeded(count, ringDifficulty)));
    }
    GameEvents::Publish(GameEvents::RingHackEvents::Settings{ringDifficulty});
    HackStart();
}

void CircleHackController::HackStart() {
    const int count = RingCount();
    if (count == 0 || keyPositions.empty()) {
        engine().log.Error(name() + ": a ring hack needs rings and key positions");
        return;
    }
    isHacking = true;
    cam = engine::Camera::main(engine());
    const int first = count - ringDifficulty;
    for (int i = first; i < count; ++i) {
        SetRingAngle(i, engine().random.Range(kMinStartAngle, kMaxStartAngle));
        if (engine::Image* ring = Ring(i))
            ring->gameObject().SetActive(true);
    }
    currentRing = first;
    StartCoroutine(LowerKey(false), "CircleHack.LowerKey");
    // Started on the third ring, the first descent already heads for the second step.
    if (currentRing == 2)
        currKeyIndex = 1;
    if (engine::Image* ring = Ring(currentRing))
        ring->color = kWhite;
}

void CircleHackController::Update() {
    if (isHacking)
        CircleMotion();
}

void CircleHackController::CircleMotion() {
    const engine::Input& input = engine().input;
    const engine::Vector2 touch = input.mousePosition();
    const Vector3 touchPos(touch.x, touch.y, 0);
    if (input.GetMouseButtonDown(0)) {
        ringScreenPos = RingScreenPosition(currentRing);
        dirToMouse = touchPos - ringScreenPos;
        currRingAngle = RingAngle(currentRing);
        camForward = cam ? cam->transform().forward() : Vector3(0, 0, 1);
        if (camForward.z < 0)
            camForward.z = -camForward.z;
    }
    if (!input.GetMouseButton(0))
        return;
    currDirMouse = touchPos - ringScreenPos;
    if (glm::length(dirToMouse) < kMinRadius || glm::length(currDirMouse) < kMinRadius)
        return;
    angle = math::SignedAngle(dirToMouse, currDirMouse, math::Normalized(camForward));

    // One click for every ten degrees turned.
    const int n = math::RoundToInt(angle);
    tickCounter = n;
    if (n % kTickDegrees == 0 && n != lastTickNum) {
        Play(kTickClip);
        lastTickNum = n;
        Vibrations::LightVibration(engine());
    }

    SetRingAngle(currentRing, currRingAngle - angle);
    const float z = RingAngle(currentRing);
    if (z > 360 - kSnapWindow || z < kSnapWindow) {
        StartCoroutine(SnapRingToPosition(), "CircleHack.Snap");
        // The snap has already told whether that was the last ring.
        StartCoroutine(LowerKey(!isHacking), "CircleHack.LowerKey");
    }
}

engine::Task CircleHackController::SnapRingToPosition() {
    const int ring = currentRing;
    const float taken = RingAngle(ring);
    Vibrations::HeavyVibration(engine());
    CheckIfLastRing(ring);
    co_await engine::Tween(
        engine().time, kSnapTime,
        [&](float elapsed) { SetRingAngle(ring, math::LerpAngle(taken, 0, elapsed / kSnapTime)); },
        {engine::TweenShape::Order::StepThenAdd, engine::TweenShape::Bound::UpTo});
    SetRingAngle(ring, 0);
    Play(kRingClickClip);
}

void CircleHackController::CheckIfLastRing(int solvedRing) {
    if (engine::Image* ring = Ring(solvedRing))
        ring->color = neutralRingColor;
    if (solvedRing >= RingCount() - 1) {
        // Stops Update from turning rings; the key's last descent goes on in its own coroutine.
        isHacking = false;
        if (view) {
            if (view->background)
                view->background->color = successColor;
            if (view->unlockText)
                view->unlockText->gameObject().SetActive(true);
            if (view->lockImage)
                view->lockImage->sprite = unlockedSprite;
        }
        return;
    }
    GameEvents::Publish(GameEvents::RingHackEvents::levelAccessed{0});
    ++currentRing;
    if (engine::Image* ring = Ring(currentRing))
        ring->color = kWhite;
    // A drag in progress goes on turning the new ring from its own angle.
    const engine::Vector2 touch = engine().input.mousePosition();
    ringScreenPos = RingScreenPosition(currentRing);
    dirToMouse = Vector3(touch.x, touch.y, 0) - ringScreenPos;
    currRingAngle = RingAngle(currentRing);
}

// Only the descent of the last ring brings the key home and completes the hack, so the hack
// completes once and never a ring early, even where the key list does not fit the hack (the
// mission loader refuses such a mission; Init logs it): the key then waits on its last step
// before the last ring, or skips the steps left.
engine::Task CircleHackController::LowerKey(bool lastRing) {
    engine::Handle<engine::Image> key = view ? view->key : nullptr;
    if (!key || keyPositions.empty())
        co_return;
    const int last = static_cast<int>(keyPositions.size()) - 1;
    auto target = [this, last, lastRing] {
        const int index = lastRing ? last : std::clamp(currKeyIndex, 0, last);
        return keyPositions[static_cast<std::size_t>(index)];
    };
    const float takenY = key->transform().localPosition().y;
    const bool landed = co_await engine::Tween(
        engine().time, kKeyDropTime,
        [&](float elapsed) {
            Vector3 p = key->transform().localPosition();
            p.y = math::Lerp(takenY, target(), elapsed / kKeyDropTime);
            key->transform().SetLocalPosition(p);
        },
        {engine::TweenShape::Order::StepThenAdd, engine::TweenShape::Bound::UpTo},
        [&] { return static_cast<bool>(key); });
    if (!landed)
        co_return;
    Vector3 p = key->transform().localPosition();
    p.y = target();
    key->transform().SetLocalPosition(p);
    if (!lastRing) {
        currKeyIndex = std::min(currKeyIndex + 1, last);
        co_return;
    }
    // The key is home.
    if (successVFX)
        successVFX->SetActive(true);
    Play(kUnlockClip);
    // Counted in frame times, not on the scheduler's clock.
    co_await engine::Tween(engine().time, kCompleteDelay, [](float) {});
    GameEvents::Publish(GameEvents::RingHackEvents::Complete{});
    currKeyIndex = last + 1;
}

engine::Image* CircleHackController::Ring(int index) const {
    // An index out of range gives null, which callers treat as no ring, so the angle reads 0 and
    // setting it does nothing.
    if (!view || index < 0 || index >= static_cast<int>(view->rings.size()))
        return nullptr;
    return view->rings[static_cast<std::size_t>(index)].get();
}

int CircleHackController::RingCount() const {
    return view ? static_cast<int>(view->rings.size()) : 0;
}

// The screens are overlays, so a ring's pivot is already in screen pixels.
Vector3 CircleHackController::RingScreenPosition(int index) const {
    const engine::Image* ring = Ring(index);
    const engine::RectTransform* rt = ring ? ring->rectTransform() : nullptr;
    if (!rt)
        return Vector3(0);
    const engine::Vector2 p = rt->position();
    return Vector3(p.x, p.y, 0);
}

float CircleHackController::RingAngle(int index) const {
    const engine::Image* ring = Ring(index);
    return ring ? math::Repeat(ring->transform().localEulerAngles().z, 360) : 0.0f;
}

void CircleHackController::SetRingAngle(int index, float degrees) {
    if (engine::Image* ring = Ring(index))
        ring->transform().SetLocalEulerAngles(Vector3(0, 0, degrees));
}

void CircleHackController::Play(int clip) {
    if (audioSource && clip >= 0 && clip < static_cast<int>(clips.size())) {
        audioSource->SetClip(clips[static_cast<std::size_t>(clip)]);
        audioSource->Play();
    }
}

}  // namespace game
