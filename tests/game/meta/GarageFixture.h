/*
 * Builds the objects an upgrade test needs and keeps pointers to them for later checks. A test
 * registers the puff template, calls Build from its scene builder, and then looks up what an
 * upgrade should have shown through Thing. Names, positions and angles are derived from the
 * section and step numbers, so a test can work out the expected values itself.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/meta/GarageUpgrades.h"

// A small garage for the upgrade tests: a main camera, a puff template and three sections whose
// steps each show one thing (with a "BounceIn" animator) and stand it at its own camera pose.
// Step i of a section shows "<Section>Thing<i>"; step 1 of Decor also hides Decor's step-0 thing.
namespace garage_fixture {

inline constexpr float kDt = 1.0f / 60.0f;

// The trigger starts BounceIn from any state; after its half second the exit time leads back to
// Idle without another trigger.
inline engine::AnimatorControllerPtr Bounce() {
    auto c = std::make_shared<engine::AnimatorController>("Bounce");
    c->AddTrigger("BounceIn");
    c->AddState({.name = "Idle", .length = 1.0f, .loop = true});
    c->AddState({.name = "BounceIn", .length = 0.5f});
    c->AddAnyStateTransition("BounceIn",
                             {.conditions = {engine::AnimatorCondition::Trigger("BounceIn")}});
    c->AddTransition("BounceIn", "Idle", {.hasExitTime = true});
    return c;
}

// Holds plain pointers into the scene, so they are valid only while that scene is loaded.
struct Garage {
    engine::GameObject* camera = nullptr;
    game::GarageUpgrades* upgrades = nullptr;
    int puffsMade = 0;
    // One list per section, indexed by the numeric value of the upgrade type; Build appends to it,
    // so use a new Garage for each scene.
    std::vector<engine::GameObject*> things[3];

    // Call from inside the scene builder.
    void Build(engine::Scene& s, const engine::Template& puff, std::vector<int> steps) {
        camera = &s.CreateGameObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->transform().SetPosition({0, 1.7f, -4});

        upgrades = &s.CreateGameObject("GarageUpgrades").AddComponent<game::GarageUpgrades>();
        upgrades->incrementMult = 0.5f;
        upgrades->decorBasePrice = 100;
        upgrades->furnitureBasePrice = 250;
        upgrades->toolsBasePrice = 400;
        upgrades->poofVFXPrefab = &puff;
        for (game::GarageUpgradeType type : game::kGarageUpgradeTypes) {
            const auto index = static_cast<std::size_t>(type);
            game::GarageObjects list;
            for (int i = 0; i < steps[index]; ++i) {
                const std::string name =
                    std::string(game::GarageUpgradeTypeName(type)) + "Thing" + std::to_string(i);
                engine::GameObject& thing = s.CreateGameObject(name);
                thing.AddComponent<engine::Animator>(Bounce());
                // Starts hidden, so a thing that is active later was shown by an upgrade.
                thing.SetActive(false);
                things[index].push_back(&thing);
                engine::GameObject& cam = s.CreateGameObject(name + "Cam");
                // Each pose is different: step 2 of the section with index 1 stands at x = 3 and
                // is turned by 30 degrees.
                cam.transform().SetPosition({static_cast<float>(i) + 1, 2, 3});
                cam.transform().SetEulerAngles({20, 30.0f * static_cast<float>(index), 0});
                engine::GameObject& spot = s.CreateGameObject(name + "Puff");
                spot.transform().SetPosition({static_cast<float>(i), 1, 5});
                game::GarageUpgrade step;
                step.objectsToActivate.emplace_back(&thing);
                // Step 0 is already in the list when i is 1, so its first object can be taken from
                // there.
                if (type == game::GarageUpgradeType::Decor && i == 1)
                    step.objectsToDeactivate.push_back(list[0].objectsToActivate[0]);
                step.cameraLerpPoint = &cam.transform();
                step.vfxSpawnPoint = &spot.transform();
                list.push_back(std::move(step));
            }
            if (type == game::GarageUpgradeType::Decor)
                upgrades->decorObjects = std::move(list);
            else if (type == game::GarageUpgradeType::Furniture)
                upgrades->furnitureObjects = std::move(list);
            else
                upgrades->toolsObjects = std::move(list);
        }
    }

    // A step that was not built throws from at instead of returning a bad reference.
    engine::GameObject& Thing(game::GarageUpgradeType type, int i) const {
        return *things[static_cast<std::size_t>(type)].at(static_cast<std::size_t>(i));
    }
};

// Counts instances through made, which must stay valid as long as the template can be used. The
// effect neither loops nor starts by itself, so a playing puff was started by the code under test.
inline const engine::Template& PuffTemplate(engine::Engine& engine, int* made) {
    return engine.templates.Add("TestPuff", [made](engine::GameObject& root) {
        ++*made;
        auto& fx = root.AddComponent<engine::ParticleSystem>();
        fx.looping = false;
        fx.playOnAwake = false;
    });
}

}  // namespace garage_fixture
