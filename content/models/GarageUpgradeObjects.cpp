/*
 * Turns the garage upgrade configuration into scene objects and hands pointers to them to the
 * game's upgrade component. For each section it first places the things that stand from the start,
 * then walks the steps in order, making a camera point, a puff point and the hidden things each
 * step reveals. A map from id to object, shared by all sections, links a step's hide list to what
 * was placed before it. The objects made here belong to the scene, while the component only points
 * at them, so they have to stay alive as long as it uses them.
 */
#include "content/models/GarageUpgradeObjects.h"

#include <map>
#include <memory>
#include <string>

#include "content/models/Effects.h"
#include "content/models/GarageUpgradeModels.h"
#include "content/models/ModelKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/MusicManager.h"
#include "game/meta/GarageUpgrades.h"
#include "game/meta/GarageUpgradesConfig.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// Squashed to nothing, a swell past full size, then settled: a new thing lands in the garage.
engine::AnimatorControllerPtr BounceInController() {
    // One controller is built on first use and shared by the animated things.
    static const engine::AnimatorControllerPtr controller = [] {
        auto clip = std::make_shared<engine::AnimationClip>("GarageUpgradeBounceIn", 0.5f);
        // The empty path means the object that carries the animator, so the clip writes the root's
        // own scale. It ends at exactly 1, the root's resting size.
        clip->AddScaleTrack("",
                            {{0, Vector3(0.05f)},
                             {0.22f, Vector3(1.18f)},
                             {0.36f, Vector3(0.93f)},
                             {0.5f, Vector3(1)}},
                            engine::KeyInterpolation::Smooth);
        auto c = std::make_shared<engine::AnimatorController>("GarageUpgradeBounce");
        c->AddTrigger(game::GarageUpgrades::kBounceTrigger);
        c->AddState({.name = "Idle", .length = 1.0f, .loop = true});
        c->AddState({.name = "BounceIn", .clip = clip});
        using engine::AnimatorCondition;
        // Fires from whichever state is current, BounceIn included, so a second trigger during the
        // pop restarts it.
        c->AddAnyStateTransition(
            "BounceIn",
            {.conditions = {AnimatorCondition::Trigger(game::GarageUpgrades::kBounceTrigger)},
             .canTransitionToSelf = true});
        // Has no condition: the pop plays to its end and then falls back to Idle, which has no
        // clip.
        c->AddTransition("BounceIn", "Idle", {.hasExitTime = true});
        return c;
    }();
    return controller;
}

const engine::Template& PoofTemplate(engine::TemplateRegistry& templates) {
    return SharedTemplate(templates, "GarageUpgradePoofVFX", [](GameObject& root) {
        // Slightly negative gravity lets the puff drift upwards. It does not play on creation, so
        // whoever spawns it has to start it, and it stays in place when it has finished.
        AddBurst(root, {.count = 40,
                        .lifetime = 0.8f,
                        .speed = 1.4f,
                        .size = 0.22f,
                        .endSize = 0.05f,
                        .from = {1.0f, 0.97f, 0.9f, 0.95f},
                        .to = {0.85f, 0.8f, 1.0f, 0},
                        .gravity = -0.05f,
                        .shapeRadius = 0.35f,
                        .playOnAwake = false,
                        .stopAction = engine::ParticleStopAction::None});
    });
}

// A placed thing: the root carries the pose and the pop, the model under it its size.
GameObject& Place(GameObject& holder, const game::GarageUpgradeObjectInfo& info, bool animated) {
    GameObject& root = AddGroup(holder, info.id, {info.position, info.euler});
    GameObject& model = AddGarageUpgradeModel(root, info.model);
    // The size goes on the child because the pop overwrites the root's scale. With a scale of 2
    // the thing swells to 2 * 1.18 = 2.36 and settles at 2; set on the root, the 2 would be lost
    // to the clip's final 1.
    model.transform().SetLocalScale(Vector3(info.scale));
    if (animated)
        root.AddComponent<engine::Animator>(BounceInController());
    return root;
}

}  // namespace

void BuildGarageUpgrades(GameObject& garage, game::GarageUpgrades& upgrades,
                         const game::GarageUpgradesConfig& config, game::MusicManager& music) {
    GameObject& holder = AddGroup(garage, "GarageUpgradeObjects");
    // Lives outside the section loop, so a step can also hide something placed by an earlier
    // section.
    std::map<std::string, GameObject*, std::less<>> placed;

    upgrades.incrementMult = config.incrementMult;
    upgrades.decorBasePrice = config.Section(game::GarageUpgradeType::Decor).basePrice;
    upgrades.furnitureBasePrice = config.Section(game::GarageUpgradeType::Furniture).basePrice;
    upgrades.toolsBasePrice = config.Section(game::GarageUpgradeType::Tools).basePrice;
    // The component keeps this address and that of the music manager, so both must outlive its use
    // of them.
    upgrades.poofVFXPrefab = &PoofTemplate(garage.scene().engine().templates);
    upgrades.musicManager = &music;

    for (game::GarageUpgradeType type : game::kGarageUpgradeTypes) {
        const game::GarageUpgradeSectionInfo& section = config.Section(type);
        const std::string name(game::GarageUpgradeTypeName(type));
        for (const auto& info : section.start)
            placed[info.id] = &Place(holder, info, false);
        game::GarageObjects steps;
        for (std::size_t i = 0; i < section.steps.size(); ++i) {
            const game::GarageUpgradeStepInfo& info = section.steps[i];
            // The index keeps the names of the helper points apart, counting from 0: "Step0Cam",
            // "Step0Puff", "Step1Cam" after the section's name.
            const std::string step = name + "Step" + std::to_string(i);
            game::GarageUpgrade upgrade;
            upgrade.cameraLerpPoint =
                &AddGroup(holder, step + "Cam", {info.cameraPosition, info.cameraEuler})
                     .transform();
            upgrade.vfxSpawnPoint = &AddGroup(holder, step + "Puff", {info.puff}).transform();
            // Hidden things were placed by the start set or an earlier step (the loader checks).
            for (const std::string& id : info.hide)
                upgrade.objectsToDeactivate.emplace_back(placed.at(id));
            // Runs after the hide list has been looked up. A step that shows a new thing under an
            // id already in use therefore hides the old object, and only later steps find the new
            // one under that id.
            for (const auto& shown : info.show) {
                GameObject& go = Place(holder, shown, true);
                go.SetActive(false);
                placed[shown.id] = &go;
                upgrade.objectsToActivate.emplace_back(&go);
            }
            steps.push_back(std::move(upgrade));
        }
        // The steps keep the configuration's order, so position i in the list is the section's
        // step i. Moving them is fine because the list is made afresh for each section.
        switch (type) {
            case game::GarageUpgradeType::Decor:
                upgrades.decorObjects = std::move(steps);
                break;
            case game::GarageUpgradeType::Furniture:
                upgrades.furnitureObjects = std::move(steps);
                break;
            case game::GarageUpgradeType::Tools:
                upgrades.toolsObjects = std::move(steps);
                break;
        }
    }
}

}  // namespace content
