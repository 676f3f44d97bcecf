/*
 * Plays the getaway as a chain of coroutines around one car. Init places the car and starts
 * RevEngine, which repeats RevPass until the player lets go at high enough revs. OutroSequence
 * then shows the burnout and three driving shots, which StepFour restarts as a loop until
 * StopSequence cancels everything and moves on to the garage in StepFive. The steps share car,
 * elapsed, currentValue, isMoving and isLooping, and Update drives the car only while isMoving is
 * set. Init must run first, because it checks the car and the screen that later steps use.
 */
#include "game/getaway/OutroManager.h"

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Tween.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicManager.h"
#include "game/core/Vibrations.h"
#include "game/getaway/WheelRotator.h"
#include "game/heist/Car.h"
#include "game/meta/LevelCompleteController.h"
#include "game/meta/LevelCompleteView.h"

namespace game {

namespace {

void SetCamera(const engine::Handle<engine::Camera>& camera, bool on) {
    if (camera)
        camera->SetEnabled(on);
}

// The car's own getaway body, which the street blocks feel; off during the heist, where it
// would stand in the way of every tap on the car.
void EnableGetawayBody(Car& car) {
    if (auto* body = car.GetComponent<engine::Collider>())
        body->SetEnabled(true);
}

}  // namespace

// Clips are later picked by fixed index without a bounds check, so a list that is too short is
// stopped here.
void OutroManager::Awake() {
    if (static_cast<int>(clips.size()) < kMinClips) {
        throw std::runtime_error("OutroManager \"" + gameObject().name() + "\": clips holds " +
                                 std::to_string(clips.size()) + " entries, needs " +
                                 std::to_string(kMinClips));
    }
}

void OutroManager::Update() {
    if (!isMoving || !car)
        return;
    engine::Transform& t = car->transform();
    // The forward direction is taken in the car's own axes, as the drive was always tuned.
    t.Translate(t.forward() * engine().time.deltaTime() * carSpeed);
}

void OutroManager::Init(LevelCompleteController* controller, Wallet* walletRef,
                        engine::Handle<Car> newCar, int level) {
    // The same car may be passed again and is kept; only a different one replaces, and destroys,
    // the car held so far.
    if (car && car.get() != newCar.get())
        engine().scenes.Destroy(car->gameObject());
    completeController = controller;
    wallet = walletRef;
    car = newCar;
    currentLvl = level;
    if (!car || !completeController)
        throw std::logic_error("OutroManager.Init needs the car and the level-complete screen");

    car->CloseDoor();
    engine::Transform& t = car->transform();
    // The parent is set first so that zero local angles mean the heading of the start point.
    t.SetParent(outroStartPos.get());
    t.SetLocalEulerAngles(engine::Vector3(0));
    t.SetPosition(outroStartPos->position());
    EnableGetawayBody(*car);

    completeController->InitView0();
    StartCoroutine(RevEngine(), "OutroManager.RevEngine");
}

// ---- Revving

engine::Task OutroManager::RevEngine() {
    if (CarEngineAS)
        CarEngineAS->Play();
    SetCamera(car->outroReferences.overheadCamera, true);
    // The rev state is cleared for a repeated Init: a currentValue left at launch level would end
    // the rev loop on the first pass without a finger down.
    finished = false;
    elapsed = 0;
    currentValue = 0;
    revText = completeController->view ? completeController->view->view0Data.obText : nullptr;
    carBody = nullptr;
    if (car->transform().childCount() > 0) {
        const engine::Transform& model = car->transform().GetChild(0);
        // Only direct children of the car's first child are searched, and if several carry the tag
        // the last one wins. With none, carBody stays null and WobbleBody does nothing.
        for (int i = 0; i < model.childCount(); ++i) {
            engine::Transform& child = model.GetChild(i);
            if (child.gameObject().CompareTag("CarGO"))
                carBody = &child;
        }
    }
    SetWheelsSpinning(true);

    // Each pass waits at least one frame, including the one that sets finished, so this loop
    // cannot hog a frame.
    while (!finished)
        co_await RevPass();

    GameEvents::Publish(GameEvents::ShowTopView{});
    StartOutro();
}

// One pass of the rev loop: a frame with the finger down, or one (three at rest) without.
engine::Task OutroManager::RevPass() {
    const engine::Input& input = engine().input;
    const float dt = engine().time.deltaTime();
    if (input.GetMouseButtonDown(0)) {
        PlayClip(kRevClip);
        PlayTireSmoke();
    }
    if (input.GetMouseButton(0)) {
        // While the engine rests, elapsed keeps sinking below zero. Without this reset a press
        // after a long rest would first have to climb back to zero.
        if (elapsed <= 0)
            elapsed = 0;
        // The clamp applies to the shown value only; elapsed itself may run past 1 while the
        // finger stays down.
        currentValue = engine::math::Clamp01(elapsed);
        elapsed += dt * kRevRate;
        completeController->UpdateNeedle(currentValue);
        VibrateBy(currentValue);
        WobbleBody(kHeldWobbleRate);
        const LevelCompleteView* view = completeController->view.get();
        if (currentValue >= kFlashValue && view && view->greenObject)
            view->greenObject->SetTrigger("Flash");
        if (currentValue >= kLaunchValue && revText)
            revText->text = kReleaseText;
        co_await engine::NextFrame();
        co_return;
    }

    // This looks at the value left by the previous pass, so it must come before currentValue is
    // worked out again below. The rest of the pass still runs once after the launch.
    if (currentValue >= kLaunchValue) {
        finished = true;
        completeController->HideView0();
        SetCamera(car->outroReferences.overheadCamera, false);
        if (CarEngineAS)
            CarEngineAS->Stop();
    }
    // Drops what was gathered beyond full revs, so the needle starts to fall on release. At 1.8 it
    // would otherwise stay at full until the extra 0.8 had drained away.
    if (elapsed >= 1)
        elapsed = 1;
    currentValue = engine::math::Clamp01(elapsed);
    elapsed -= dt * kRevRate;
    completeController->UpdateNeedle(currentValue);
    VibrateBy(currentValue);
    if (elapsed <= 0) {
        // At rest: the idle rumble, a light buzz every third frame.
        StopTireSmoke();
        co_await engine::NextFrame();
        co_await engine::NextFrame();
        Vibrations::LightVibration(engine());
    }
    WobbleBody(kIdleWobbleRate);
    co_await engine::NextFrame();
}

// Thresholds are tested from the strongest down, so one call gives at most one buzz; zero gives
// none.
void OutroManager::VibrateBy(float value) {
    if (value >= kHeavyValue)
        Vibrations::HeavyVibration(engine());
    else if (value >= kMediumValue)
        Vibrations::MediumVibration(engine());
    else if (value > 0)
        Vibrations::LightVibration(engine());
}

void OutroManager::WobbleBody(float rate) {
    if (!carBody)
        return;
    const engine::Vector3 own = car->transform().localEulerAngles();
    // PingPong swings between 0 and 1, which maps to the two ends of the roll: 0 gives
    // -kWobbleDegrees, 0.5 gives level and 1 gives +kWobbleDegrees.
    const float roll = engine::math::LerpAngle(-kWobbleDegrees, kWobbleDegrees,
                                               engine::math::PingPong(elapsed * rate, 1));
    carBody->SetLocalEulerAngles({own.x, own.y, roll});
}

// ---- Driving

void OutroManager::StartOutro() {
    musicManager->PlayMusic(MusicManager::kGetawayMusic);
    StartCoroutine(OutroSequence(), "OutroManager.OutroSequence");
}

engine::Task OutroManager::OutroSequence() {
    if (!isLooping)
        co_await StepOne();
    co_await StepTwo();
    co_await StepThree();
    co_await StepFour();
    // StepFour has already started the next round by now, so this one ends. The garage follows
    // from here only if isLooping was cleared during StepFour's wait.
    if (isLooping)
        co_return;
    co_await StepFive();
}

engine::Task OutroManager::StepOne() {
    // Both vibration routines are started without being awaited, so they run alongside the burnout
    // and may outlast this step.
    StartCoroutine(VibrationSlowDown(), "OutroManager.VibrationSlowDown");
    StartCoroutine(StepOneVibrate(), "OutroManager.StepOneVibrate");
    PlayClip(kLaunchClip);
    SetCamera(car->outroReferences.wheelCamera, true);
    SetWheelsSpinning(true);
    PlayTireSmoke();
    Vibrations::HeavyVibration(engine());
    // This wait sets the length of the step: the panel is requested right after it and StepTwo
    // follows at once.
    co_await engine::WaitSeconds(stepDuration - kPanelBeforeBurnoutEnds);
    completeController->InitView1(wallet, car, currentLvl);
}

engine::Task OutroManager::StepOneVibrate() {
    co_await engine::Tween(
        engine().time, 1.0f, [&](float) { Vibrations::HeavyVibration(engine()); },
        {engine::TweenShape::Order::AddThenStep, engine::TweenShape::Bound::UpTo});
}

// Counts down from 3 seconds: heavy for the first 1.5, medium for the next 0.5, light for another
// 0.5, and nothing for the last 0.5.
engine::Task OutroManager::VibrationSlowDown() {
    float t = 3;
    Vibrations::HeavyVibration(engine());
    while (t > 0) {
        if (t > 1.5f)
            Vibrations::HeavyVibration(engine());
        else if (t > 1)
            Vibrations::MediumVibration(engine());
        else if (t > 0.5f)
            Vibrations::LightVibration(engine());
        t -= engine().time.deltaTime();
        co_await engine::NextFrame();
    }
}

engine::Task OutroManager::StepTwo() {
    const OutroReferences& refs = car->outroReferences;
    // Only the first round comes from the burnout, so only then are there a close-up, smoke and
    // tyre trails to switch off.
    if (!isLooping) {
        SetCamera(refs.wheelCamera, false);
        StopTireSmoke();
        for (const auto* smoke : {&refs.tireScreechRL, &refs.tireScreechRR}) {
            if (*smoke) {
                if (auto* trail =
                        (*smoke)->gameObject().GetComponentInChildren<engine::TrailRenderer>())
                    trail->SetEnabled(false);
            }
        }
    }
    SetCamera(refs.frontCamera, false);
    SetCamera(refs.sideCamera, true);
    // Stays set through all later rounds; StopSequence or StepFive clears it.
    isMoving = true;
    co_await engine::WaitSeconds(stepDuration);
}

engine::Task OutroManager::StepThree() {
    // Called once in every round, and in the first round StepOne has called it already, so
    // InitView1 has to cope with repeated calls.
    completeController->InitView1(wallet, car, currentLvl);
    SetCamera(car->outroReferences.sideCamera, false);
    SetCamera(car->outroReferences.backCamera, true);
    co_await engine::WaitSeconds(stepDuration);
}

engine::Task OutroManager::StepFour() {
    SetCamera(car->outroReferences.backCamera, false);
    SetCamera(car->outroReferences.frontCamera, true);
    isLooping = true;
    co_await engine::WaitSeconds(stepDuration);
    // The next round is a new coroutine rather than a nested wait, so rounds do not pile up inside
    // one another.
    if (isLooping)
        StartCoroutine(OutroSequence(), "OutroManager.OutroSequence");
}

// ---- Garage

void OutroManager::StopSequence() {
    isMoving = false;
    // Must come before StepFive is started, or it would cancel that too. It also ends a rev loop
    // or vibration still running.
    StopAllCoroutines();
    StartCoroutine(StepFive(), "OutroManager.StepFive");
}

engine::Task OutroManager::StepFive() {
    if (!car)
        co_return;
    engine().render.quality.SetShadows(engine::ShadowQuality::HardOnly);
    if (garageCharacters)
        garageCharacters->SetActive(true);
    if (outroAS) {
        outroAS->SetClip(clips[kGarageClip]);
        outroAS->loop = true;
        outroAS->SetVolume(kGarageVolume);
        outroAS->Play();
    }
    const OutroReferences& refs = car->outroReferences;
    SetCamera(refs.sideCamera, false);
    SetCamera(refs.frontCamera, false);
    SetCamera(refs.backCamera, false);
    // A panel closed during the burnout leaves its close-up on; it has nothing left to film.
    SetCamera(refs.wheelCamera, false);
    SetCamera(refs.garageCam, true);

    // When StepFive is reached through OutroSequence the car is still driving, and Update would
    // push it off the garage spot.
    isMoving = false;
    SetWheelsSpinning(false);
    StopTireSmoke();
    car->transform().SetPosition(carGaragePos->position());
    car->transform().SetEulerAngles({0, kGarageYaw, 0});
    // Not awaited: the car is already rolling in while kDriftDelay passes and the camera move
    // begins.
    StartCoroutine(MoveCar(), "OutroManager.MoveCar");
    co_await engine::WaitSeconds(kDriftDelay);
    StartCoroutine(MoveCamera(), "OutroManager.MoveCamera");
}

engine::Task OutroManager::MoveCar() {
    const OutroReferences& refs = car->outroReferences;
    for (const auto* wheel : {&refs.wheelFR, &refs.wheelFL, &refs.wheelRL, &refs.wheelRR}) {
        if (*wheel)
            (*wheel)->rotationSpeed = refs.garageWheelSpeed;
    }
    SetWheelsSpinning(true);
    co_await engine::Tween(
        engine().time, kRollLength,
        [&](float e) {
            engine::Transform& t = car->transform();
            // Interpolates from the current position, not from a fixed start, so each step covers
            // a share of what is left. With 10 units to go, a share of 0.1 moves 1; a share of 0.2
            // of the remaining 9 then moves 1.8.
            t.SetPosition(
                engine::math::Lerp(t.position(), garageEndPos->position(), e / kRollSteps));
        },
        {engine::TweenShape::Order::AddThenStep, engine::TweenShape::Bound::UpTo, kRollRate});
    SetWheelsSpinning(false);
}

engine::Task OutroManager::MoveCamera() {
    const OutroReferences& refs = car->outroReferences;
    bool panelShown = false;
    co_await engine::Tween(
        engine().time, kCameraLength,
        [&](float e) {
            if (refs.garageCam && refs.garageCamEndPos) {
                engine::Transform& cam = refs.garageCam->transform();
                cam.SetPosition(engine::math::Lerp(cam.position(), refs.garageCamEndPos->position(),
                                                   e / kCameraSteps));
            }
            // The callback runs on each step of the tween, so the flag makes sure the panel is
            // opened once. It lives in this coroutine, which waits until the tween is done.
            if (!panelShown && e > kProgressPanelAt) {
                panelShown = true;
                completeController->InitView2();
            }
        },
        {engine::TweenShape::Order::AddThenStep, engine::TweenShape::Bound::UpTo});
}

// ---- Parts

void OutroManager::SetWheelsSpinning(bool on) {
    const OutroReferences& refs = car->outroReferences;
    for (const auto* wheel : {&refs.wheelFR, &refs.wheelFL, &refs.wheelRL, &refs.wheelRR}) {
        if (*wheel)
            (*wheel)->SetEnabled(on);
    }
}

void OutroManager::PlayTireSmoke() {
    const OutroReferences& refs = car->outroReferences;
    for (const auto* smoke : {&refs.tireScreechRL, &refs.tireScreechRR}) {
        if (*smoke)
            (*smoke)->Play();
    }
}

void OutroManager::StopTireSmoke() {
    const OutroReferences& refs = car->outroReferences;
    for (const auto* smoke : {&refs.tireScreechRL, &refs.tireScreechRR}) {
        // RevPass calls this on each resting pass, so emitters that are already still are left
        // alone.
        if (*smoke && (*smoke)->isPlaying())
            (*smoke)->Stop();
    }
}

void OutroManager::PlayClip(int index) {
    if (!outroAS)
        return;
    // The index is not checked here; it relies on the list size tested in Awake.
    outroAS->SetClip(clips[static_cast<std::size_t>(index)]);
    outroAS->Play();
}

}  // namespace game
