#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "game/core/Equipment.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

class WheelBoot;

// The blowtorch in the hand at a clamped wheel. Its trigger volume sits at the flame: held on
// the clamp it cuts, sparking every kSparkInterval seconds of contact, until torchTime seconds
// of contact in all have gone by; then the clamp breaks and, kWheelFixedDelay later, the wheel
// counts as fixed. It cannot fail and the contact time never runs back up.
class Blowtorch : public Equipment {
public:
    Blowtorch() { type = ToolType::Blowtorch; }

    // Seconds after the first switch-on before the idle flame is heard.
    static constexpr float kIdleDelay = 0.8f;
    // Seconds of contact between spark pulses.
    static constexpr float kSparkInterval = 0.05f;
    // Seconds the idle flame takes to fade once the cut is through.
    static constexpr float kIdleFade = 1;
    // From the end of the cut: the clamp breaks after kBreakDelay, the wheel is fixed after
    // kBreakDelay + kFixedDelay.
    static constexpr float kBreakDelay = 0.5f;
    static constexpr float kFixedDelay = 1;

    // Authored.
    float torchTime = 4;  // seconds of flame contact the clamp needs
    engine::Handle<engine::ParticleSystem> sparkVFX;
    engine::Handle<engine::AudioSource> blowtorchAS;  // the cut, then the clamp snapping
    engine::Handle<engine::AudioSource> blowtorchASIdle;
    // 0: cutting, 1: the clamp snapping.
    std::vector<engine::AudioClipPtr> clips;

    float timer = 0;  // contact still needed, seconds
    bool torchingDone = false;
    float vfxTimer = 0;         // contact since the last spark pulse, seconds
    bool hasPlayedSFX = false;  // the cutting sound was started for the current contact

    // First switch-on (the tool is built hidden, so this is on arrival at the wheel).
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    engine::Task PlayIdle();
    engine::Task StepDone(engine::Handle<WheelBoot> boot);
    engine::Task FadeIdle();
    void StopCutting();
};

}  // namespace game
