/*
 * Keeps each garage section at the level stored in the preferences and plays the change when a
 * step is bought. A level is the number of steps already applied, so LoadGarageUpgradeData reveals
 * the steps below it without animation. UpgradeSection saves the raised level first and then hands
 * the step to the CameraFlight coroutine, which flies out, reveals the step, holds and flies back.
 * The two share flight_, flying_ and the home pose, so that a second purchase can cut the first
 * flight short and still get its step shown.
 */
#include "game/meta/GarageUpgrades.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/MusicManager.h"

namespace game {

std::string_view GarageUpgradeTypeName(GarageUpgradeType type) {
    switch (type) {
        case GarageUpgradeType::Decor:
            return "Decor";
        case GarageUpgradeType::Furniture:
            return "Furniture";
        case GarageUpgradeType::Tools:
            return "Tools";
    }
    // A value outside the enum gets Decor's name, just as Objects() gives it Decor's list, so key
    // and steps stay paired.
    return "Decor";
}

const GarageObjects& GarageUpgrades::Objects(GarageUpgradeType type) const {
    switch (type) {
        case GarageUpgradeType::Furniture:
            return furnitureObjects;
        case GarageUpgradeType::Tools:
            return toolsObjects;
        case GarageUpgradeType::Decor:
            break;
    }
    return decorObjects;
}

int GarageUpgrades::Level(GarageUpgradeType type) const {
    const PrefKeys::BuiltIntKey key = UpgradeKey(PrefKeys::UpgradeLevel, type);
    const int stored = ReadPref(engine().prefs(), key);
    // With 4 steps the levels are 0 to 3: a stored 7 is used as 3 and a stored -1 as 0. An empty
    // list allows only 0.
    const int steps = static_cast<int>(Objects(type).size());
    const int highest = steps > 0 ? steps - 1 : 0;
    if (stored >= 0 && stored <= highest)
        return stored;
    const int used = stored < 0 ? 0 : highest;
    engine().log.Error("garage upgrades: preference " + key.name + " is " + std::to_string(stored) +
                       ", outside 0.." + std::to_string(highest) + " for " + std::to_string(steps) +
                       " steps; using " + std::to_string(used));
    return used;
}

void GarageUpgrades::LoadGarageUpgradeData() {
    for (GarageUpgradeType type : kGarageUpgradeTypes) {
        const GarageObjects& steps = Objects(type);
        const int level = Level(type);
        // In list order, because a later step may hide what an earlier one showed.
        for (int i = 0; i < level; ++i)
            Reveal(steps[static_cast<std::size_t>(i)], false);
    }
}

int GarageUpgrades::GetUpgradeCost(int upgradeLevel, GarageUpgradeType type) const {
    int base = decorBasePrice;
    if (type == GarageUpgradeType::Furniture)
        base = furnitureBasePrice;
    else if (type == GarageUpgradeType::Tools)
        base = toolsBasePrice;
    // Level 0 pays the plain base; other levels all pay the same raised price, as the increment is
    // added once and not per level.
    if (upgradeLevel == 0)
        return base;
    // Single precision, as the prices were always worked out: 250 at 0.1 makes 275.
    const float baseF = static_cast<float>(base);
    const float price = baseF + incrementMult * baseF;
    return engine::math::RoundToInt(price);
}

void GarageUpgrades::UpgradeSection(GarageUpgradeType type) {
    const GarageObjects& steps = Objects(type);
    const int level = Level(type);
    // The last step of a list is the section's top level; there is nothing after it to apply.
    if (level + 1 >= static_cast<int>(steps.size())) {
        engine().log.Error("garage upgrades: " + std::string(GarageUpgradeTypeName(type)) +
                           " is at its top level " + std::to_string(level + 1) +
                           "; nothing to upgrade");
        return;
    }
    // The level doubles as the index of the next step: at level 2, steps 0 and 1 are applied and
    // steps[2] comes now.
    const GarageUpgrade& step = steps[static_cast<std::size_t>(level)];
    if (musicManager)
        musicManager->PlayUI(kBoughtClip);

    // Saved at once, so the menu's refresh that follows already shows the next level.
    WritePref(engine().prefs(), UpgradeKey(PrefKeys::UpgradeLevel, type), level + 1);

    engine::Camera* camera = engine::Camera::main(engine());
    // The level is already saved here, so the step must still be shown even though no flight can
    // run.
    if (!camera || !step.cameraLerpPoint) {
        engine().log.Error("garage upgrades: no main camera or camera pose; step shown in place");
        Reveal(step, true);
        if (step.vfxSpawnPoint)
            PlayPoof(*step.vfxSpawnPoint);
        return;
    }
    engine::Transform& cam = camera->transform();
    engine::Vector3 startPos = cam.position();
    engine::Quaternion startRot = cam.rotation();
    if (flying_) {
        // The earlier flight gives way; its step is shown even if its camera never got there.
        StopCoroutine(flightTask_);
        if (flight_.step && !flight_.revealed)
            Reveal(*flight_.step, false);
        startPos = homePos_;
        startRot = homeRot_;
    }
    flying_ = true;
    homePos_ = startPos;
    homeRot_ = startRot;
    // Points into the section's list, and the coroutine keeps a reference to the same step, so the
    // list must not be resized during a flight.
    flight_ = {&step, false};
    flightTask_ =
        StartCoroutine(CameraFlight(step, cam, startPos, startRot), "GarageUpgrades.CameraFlight");
    // A flight that is not running by now must not leave IsFlying() true.
    if (!flightTask_.IsRunning())
        flying_ = false;
}

engine::Task GarageUpgrades::CameraFlight(const GarageUpgrade& step, engine::Transform& camera,
                                          engine::Vector3 startPos, engine::Quaternion startRot) {
    const float duration = kFlightSeconds;
    engine::Handle<engine::Transform> cam(&camera);
    // The caller has checked cameraLerpPoint; its pose is copied here, so the rest of the flight
    // no longer reads it.
    const engine::Vector3 endPos = step.cameraLerpPoint->position();
    const engine::Quaternion endRot = step.cameraLerpPoint->rotation();

    float elapsed = 0;
    // The camera may be destroyed during a wait, so the handle is tested again each frame; without
    // a camera the step is still revealed below.
    while (elapsed / duration <= 1 && cam) {
        const float t = elapsed / duration;
        cam->SetPositionAndRotation(engine::math::Slerp(startPos, endPos, t),
                                    engine::math::Slerp(startRot, endRot, t));
        elapsed += engine().time.deltaTime();
        co_await engine::NextFrame();
    }
    // The loop rarely ends exactly at t = 1: frames of 0.3 s give 0, 0.3, 0.6 and 0.9, and this
    // call covers the rest.
    if (cam)
        cam->SetPositionAndRotation(endPos, endRot);

    if (step.vfxSpawnPoint)
        PlayPoof(*step.vfxSpawnPoint);
    if (musicManager)
        musicManager->PlayUI(kRevealClip);
    Reveal(step, true);
    // Tells UpgradeSection not to reveal the step again if it stops this flight during the hold or
    // the way back.
    flight_.revealed = true;

    co_await engine::WaitSeconds(kHoldSeconds);

    elapsed = 0;
    while (elapsed / duration <= 1 && cam) {
        const float t = elapsed / duration;
        cam->SetPositionAndRotation(engine::math::Lerp(endPos, startPos, t),
                                    engine::math::Slerp(endRot, startRot, t));
        elapsed += engine().time.deltaTime();
        co_await engine::NextFrame();
    }
    if (cam)
        cam->SetPositionAndRotation(startPos, startRot);
    // A stopped flight does not get here; UpgradeSection then sets these fields for the flight
    // that replaces it.
    flying_ = false;
    flight_ = {};
}

void GarageUpgrades::Reveal(const GarageUpgrade& step, bool animate) {
    for (const auto& go : step.objectsToActivate) {
        if (!go)
            continue;
        go->SetActive(true);
        if (!animate)
            continue;
        if (auto* animator = go->GetComponent<engine::Animator>())
            animator->SetTrigger(kBounceTrigger);
    }
    // Hiding comes last, so an object named in both lists ends up hidden.
    for (const auto& go : step.objectsToDeactivate) {
        if (go)
            go->SetActive(false);
    }
}

void GarageUpgrades::PlayPoof(const engine::Transform& at) {
    if (!poofVFX) {
        if (!poofVFXPrefab)
            return;
        engine::GameObject& made = scene().Instantiate(*poofVFXPrefab);
        poofVFX = made.GetComponentInChildren<engine::ParticleSystem>(true);
        if (!poofVFX)
            return;
    }
    engine::Transform& t = poofVFX->transform();
    // Placed before it is switched on and played, so a reused puff does not start at the previous
    // step's point.
    t.SetPositionAndRotation(at.position(), at.rotation());
    poofVFX->gameObject().SetActive(true);
    poofVFX->Play();
}

}  // namespace game
