/*
 * Turns the upgrade config into objects in the garage and fills the upgrades component with
 * references to them. Things from a section's start set are placed visible; each step then gets a
 * camera pose, a puff point, the things it hides and the things it shows, which wait inactive.
 * Steps find earlier things by id through one map, so they have to be handled in config order. The
 * bounce controller and the puff template are shared by all the steps.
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
    // Built on the first call and kept for the program's life, so every placed thing's Animator
    // uses the same controller.
    static const engine::AnimatorControllerPtr controller = [] {
        auto clip = std::make_shared<engine::AnimationClip>("GarageUpgradeBounceIn", 0.5f);
        // The last key is full scale at 0.5 s, the clip's own length, so the root is back at size
        // 1 when Idle, which has no clip, takes over.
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
        // Reachable from any state, itself included, so a trigger that arrives during a bounce
        // starts it again.
        c->AddAnyStateTransition(
            "BounceIn",
            {.conditions = {AnimatorCondition::Trigger(game::GarageUpgrades::kBounceTrigger)},
             .canTransitionToSelf = true});
        c->AddTransition("BounceIn", "Idle", {.hasExitTime = true});
        return c;
    }();
    return controller;
}

// A bought step lands with a party: gold sparks burst out of the spot and confetti in the
// sections' colours rains down round the new thing (children play with the root).
const engine::Template& PoofTemplate(engine::TemplateRegistry& templates) {
    // Every burst here turns off the BurstSpec defaults of playing on awake and destroying its
    // object: the effect waits to be played and its objects outlast their particles. One play
    // throws 36 sparks and 4 x 22 confetti pieces, 124 particles in all.
    return SharedTemplate(templates, "GarageUpgradePoofVFX", [](GameObject& root) {
        AddBurst(root, {.count = 36,
                        .lifetime = 0.7f,
                        .speed = 2.6f,
                        .size = 0.09f,
                        .endSize = 0.01f,
                        .from = {1.0f, 0.9f, 0.45f, 1},
                        .to = {1.0f, 0.6f, 0.15f, 0},
                        .gravity = 0.2f,
                        .shapeRadius = 0.25f,
                        .playOnAwake = false,
                        .stopAction = engine::ParticleStopAction::None});
        const engine::Color confetti[] = {{0.95f, 0.3f, 0.6f, 1},
                                          {0.25f, 0.85f, 1.0f, 1},
                                          {0.55f, 0.95f, 0.3f, 1},
                                          {1.0f, 0.6f, 0.15f, 1}};
        // Each colour needs its own child, as a burst has a single start colour. The end colour
        // differs only in alpha, so the bits fade without changing hue.
        for (const engine::Color& c : confetti) {
            GameObject& bits = AddGroup(root, "Confetti", {{0, 0.4f, 0}});
            AddBurst(bits, {.count = 22,
                            .lifetime = 1.4f,
                            .speed = 2.2f,
                            .size = 0.11f,
                            .endSize = 0.08f,
                            .from = c,
                            .to = {c.r, c.g, c.b, 0},
                            .gravity = 0.35f,
                            .shapeRadius = 0.4f,
                            .playOnAwake = false,
                            .stopAction = engine::ParticleStopAction::None});
        }
    });
}

// A placed thing: the root carries the pose and the pop, the model under it its size.
GameObject& Place(GameObject& holder, const game::GarageUpgradeObjectInfo& info, bool animated) {
    // The bounce clip writes the root's scale, so the configured size has to be on the child or
    // the animation would overwrite it. The two multiply: a model of scale 1.5 swells to 1.5 x
    // 1.18 = 1.77 and settles at 1.5.
    GameObject& root = AddGroup(holder, info.id, {info.position, info.euler});
    GameObject& model = AddGarageUpgradeModel(root, info.model);
    model.transform().SetLocalScale(Vector3(info.scale));
    if (animated)
        root.AddComponent<engine::Animator>(BounceInController());
    return root;
}

}  // namespace

void BuildGarageUpgrades(GameObject& garage, game::GarageUpgrades& upgrades,
                         const game::GarageUpgradesConfig& config, game::MusicManager& music) {
    GameObject& holder = AddGroup(garage, "GarageUpgradeObjects");
    // Declared outside the section loop, so a step can also hide a thing placed by a section
    // handled before its own. An id that was never placed makes at() throw std::out_of_range.
    std::map<std::string, GameObject*, std::less<>> placed;

    upgrades.incrementMult = config.incrementMult;
    upgrades.decorBasePrice = config.Section(game::GarageUpgradeType::Decor).basePrice;
    upgrades.furnitureBasePrice = config.Section(game::GarageUpgradeType::Furniture).basePrice;
    upgrades.toolsBasePrice = config.Section(game::GarageUpgradeType::Tools).basePrice;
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
            const std::string step = name + "Step" + std::to_string(i);
            game::GarageUpgrade upgrade;
            upgrade.cameraLerpPoint =
                &AddGroup(holder, step + "Cam", {info.cameraPosition, info.cameraEuler})
                     .transform();
            upgrade.vfxSpawnPoint = &AddGroup(holder, step + "Puff", {info.puff}).transform();
            // Hidden things were placed by the start set or an earlier step (the loader checks).
            for (const std::string& id : info.hide)
                upgrade.objectsToDeactivate.emplace_back(placed.at(id));
            // The things to hide were looked up before this loop writes to the map, so a step may
            // hide an id and show a new thing under the same one: the old object goes into the
            // hide list and later steps find the new one.
            for (const auto& shown : info.show) {
                GameObject& go = Place(holder, shown, true);
                go.SetActive(false);
                placed[shown.id] = &go;
                upgrade.objectsToActivate.emplace_back(&go);
            }
            steps.push_back(std::move(upgrade));
        }
        // The list keeps the config's step order, so an index means the same step in both.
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
