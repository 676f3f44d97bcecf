/*
 * Burns through a wheel boot while the torch touches it. OnTriggerStay counts contact time down
 * from torchTime and pulses sparks, sound and burn spot; when time is up it starts StepDone, which
 * breaks the boot and announces the result after two waits. A looping idle sound runs beside this
 * and fades out at the end.
 */
#include "game/puzzles/Blowtorch.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpawnEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tween.h"
#include "game/core/GameEvents.h"
#include "game/core/Vibrations.h"
#include "game/puzzles/WheelBoot.h"

namespace game {

namespace {
// Contact is counted in fixed steps; a torchTime that is a whole number of them must be enough,
// whatever the rounding of the float steps taken off it.
constexpr float kTimerSlack = 1e-4f;
// How much a spark pulse grows the burn spot, before the step-time factor.
constexpr float kBurnGrowth = 1.1f;
// With a step of 0.02 s the blend factor is 0.2, so a pulse scales the spot by 1.02.
constexpr float kBurnGrowthRate = 10;  // per second of the step
}  // namespace

void Blowtorch::Start() {
    timer = torchTime;
    StartCoroutine(PlayIdle(), "Blowtorch.PlayIdle");
}

engine::Task Blowtorch::PlayIdle() {
    co_await engine::WaitSeconds(kIdleDelay);
    if (blowtorchASIdle)
        blowtorchASIdle->Play();
}

// Stops sparks and sound but leaves `timer` alone, so progress is kept. Clearing hasPlayedSFX lets
// the sound start again at the next pulse.
void Blowtorch::StopCutting() {
    if (sparkVFX)
        sparkVFX->Stop();
    hasPlayedSFX = false;
    if (blowtorchAS)
        blowtorchAS->Stop();
}

void Blowtorch::OnTriggerStay(engine::Collider& other) {
    if (torchingDone)
        return;
    WheelBoot* boot = other.gameObject().GetComponent<WheelBoot>();
    if (!boot) {
        StopCutting();
        return;
    }
    // Each call counts as one physics step of contact, hence the fixed delta rather than the
    // frame's.
    const float step = engine().time.fixedDeltaTime();
    timer -= step;
    vfxTimer += step;
    if (vfxTimer >= kSparkInterval) {
        // Starts the cut sound at the first pulse of a contact, not at each one, which would
        // restart the clip.
        if (!hasPlayedSFX) {
            if (blowtorchAS && !clips.empty()) {
                blowtorchAS->SetClip(clips[0]);
                blowtorchAS->Play();
            }
            hasPlayedSFX = true;
        }
        if (sparkVFX)
            sparkVFX->Play();
        if (boot->burnSpotVFX) {
            boot->burnSpotVFX->Play();
            engine::Transform& spot = boot->burnSpotVFX->transform();
            // Growth builds on the current scale, so it compounds from pulse to pulse.
            const engine::Vector3 scale = spot.localScale();
            spot.SetLocalScale(
                engine::math::Lerp(scale, scale * kBurnGrowth, step * kBurnGrowthRate));
        }
        vfxTimer = 0;
        Vibrations::LightVibration(engine());
    }
    if (timer <= kTimerSlack) {
        // Set before the coroutine starts, so the contact steps that follow cannot start a second
        // break.
        torchingDone = true;
        StartCoroutine(StepDone(boot), "Blowtorch.StepDone");
    }
}

engine::Task Blowtorch::StepDone(engine::Handle<WheelBoot> boot) {
    GameEvents::Publish(GameEvents::FinishBlowtorchOB{});
    // Runs on beside the break without holding it up.
    StartCoroutine(FadeIdle(), "Blowtorch.FadeIdle");
    if (sparkVFX)
        sparkVFX->Stop();
    if (blowtorchAS) {
        blowtorchAS->Stop();
        // The cut loops; the snap is heard once.
        blowtorchAS->loop = false;
        // With a single clip there is no snap, and the cut sound plays once more instead.
        if (clips.size() > 1)
            blowtorchAS->SetClip(clips[1]);
        blowtorchAS->Play();
    }
    if (boot) {
        if (boot->animator)
            boot->animator->Play(WheelBoot::kBreakState);
        if (boot->burnSpotVFX)
            boot->burnSpotVFX->gameObject().SetActive(false);
        if (boot->breakVFX) {
            const engine::Transform& at = boot->col ? boot->col->transform() : boot->transform();
            engine::SpawnEffect(scene(), *boot->breakVFX, at.position());
        }
    }
    co_await engine::WaitSeconds(kBreakDelay);
    // Tested again because the boot may have gone during the wait; WheelFixed is published either
    // way.
    if (boot)
        boot->BreakBoot();
    co_await engine::WaitSeconds(kFixedDelay);
    GameEvents::Publish(GameEvents::WheelFixed{});
}

engine::Task Blowtorch::FadeIdle() {
    co_await engine::Tween(engine().time, kIdleFade, [&](float elapsed) {
        if (blowtorchASIdle) {
            // Blends from the current volume, not the starting one, so it falls faster than a
            // straight line: from 1, calls at a quarter and a half give 0.75 and then 0.375.
            blowtorchASIdle->SetVolume(
                engine::math::Lerp(blowtorchASIdle->volume(), 0.0f, elapsed / kIdleFade));
        }
    });
}

}  // namespace game
