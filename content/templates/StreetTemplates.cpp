/*
 * Registers a builder that fills an empty root with a street block from a fixed spec, then adds
 * three parked cars under one group.
 */
#include "content/templates/StreetTemplates.h"

#include "content/models/CarModels.h"
#include "content/models/StreetBlock.h"
#include "engine/scene/GameObject.h"

namespace content {

namespace {

void BuildGetawayBlock(engine::GameObject& root) {
    StreetBlockSpec spec;
    spec.seed = 31;
    BuildStreetBlock(root, spec);
    // A few cars at the kerbs so the street does not look emptied for the run.
    engine::GameObject& parked = AddGroup(root, "ParkedCars");
    // The side sets the heading: cars at +kParkedCarX keep yaw 0, the one at -kParkedCarX is
    // turned 180 degrees.
    const struct {
        const char* model;
        int paint;
        float x, z, yaw;
    } cars[] = {
        {"Sedan", 3, street::kParkedCarX, -12, 0},
        {"Hatchback", 1, -street::kParkedCarX, 2, 180},
        {"MuscleCar", 2, street::kParkedCarX, 11, 0},
    };
    for (const auto& c : cars) {
        // A model name that is not found leaves its place at the kerb empty, and the rest are
        // still built.
        if (const CarModelSpec* model = FindCarModel(c.model))
            AddParkedCar(parked, *model, c.paint, {{c.x, 0, c.z}, {0, c.yaw, 0}});
    }
}

}  // namespace

void RegisterStreetTemplates(engine::TemplateRegistry& templates) {
    templates.Add("GetawayStreetBlock", BuildGetawayBlock);
}

}  // namespace content
