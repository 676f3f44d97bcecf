/*
 * Fills the caller's content struct from JSON files and registers templates and scenes with the
 * engine. Car details feed the car templates, the filled template registry then serves the level
 * groups and the car collection, and the finished struct goes to the game scene. The order of the
 * calls therefore matters.
 */
#include "content/GameContent.h"

#include "content/models/GarageUpgradeModels.h"
#include "content/scenes/Scenes.h"
#include "content/templates/CarTemplates.h"
#include "content/templates/SeatBoxTemplates.h"
#include "content/templates/StreetTemplates.h"
#include "engine/platform/Engine.h"
#include "game/flow/MissionDataLoader.h"

namespace content {

std::string DefaultDataDir() {
    // Adjacent string literals join at compile time, so the macro must expand to a quoted string.
    return JOYRIDE_CONTENT_DIR "/data";
}

void Install(engine::Engine& engine, GameContent& content, const std::string& dataDir) {
    // Car details first: the car templates carry them, and the missions name the templates.
    content.carDetails = game::LoadCarDetails(dataDir + "/car_details.json");
    RegisterCarTemplates(engine.templates, content.carDetails);
    RegisterSeatBoxTemplates(engine.templates);
    RegisterStreetTemplates(engine.templates);
    content.groupA = game::LoadLevelGroup(dataDir + "/missions_a.json", engine.templates);
    content.groupB = game::LoadLevelGroup(dataDir + "/missions_b.json", engine.templates);
    content.unlocks = game::LoadUnlocksConfig(dataDir + "/unlocks.json", engine.ui.sprites);
    content.upgrades =
        game::LoadGarageUpgradesConfig(dataDir + "/upgrades.json", GarageUpgradeModelNames());
    content.dayPatterns = game::LoadDayPatternConfig(dataDir + "/day_patterns.json");
    content.carCollection = game::LoadCarCollectionConfig(dataDir + "/car_collection.json",
                                                          engine.templates, content.carDetails);

    // Scenes come last, so an asset that throws while loading leaves none of them registered.
    auto& scenes = engine.scenes.registry();
    RegisterStartupScene(scenes);
    RegisterGameScene(scenes, content);
    RegisterStreetScenes(scenes);
}

}  // namespace content
