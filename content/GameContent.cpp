/*
 * Gets the game's authored data from disk into the engine. Install loads each JSON asset into the
 * caller's GameContent, checks the missions against the car models and the phone, then hands the
 * engine its quality levels, looks and scenes. The order matters, because car details feed the
 * templates and the templates feed the mission loader. DefaultDataDir and DataVersion need no
 * engine: one finds the data folder, the other fingerprints it. Whatever these functions reject
 * themselves is thrown as game::DataError.
 */
#include "content/GameContent.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "content/QualityLevels.h"
#include "content/models/CarModels.h"
#include "content/models/GarageUpgradeModels.h"
#include "content/scenes/NightLighting.h"
#include "content/scenes/Scenes.h"
#include "content/templates/CarTemplates.h"
#include "content/templates/SeatBoxTemplates.h"
#include "content/templates/StreetTemplates.h"
#include "content/tools/PhoneTool.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISystem.h"
#include "game/data/DataError.h"
#include "game/flow/MissionDataLoader.h"

namespace content {

namespace {

namespace fs = std::filesystem;

// Where the data assets sit below a prefix; the build tree and the install rules lay them out
// the same way.
constexpr const char* kDataSubdir = "share/joyride/data";

// The folder of the running program, or empty where the system does not say.
fs::path ProgramFolder() {
    // The error_code overload keeps a failed lookup from throwing. The empty path returned then
    // makes both of DefaultDataDir's candidates relative to the working directory.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

const char* DifficultyName(game::Difficulty d) {
    switch (d) {
        case game::Difficulty::Beginner:
            return "Beginner";
        case game::Difficulty::Easy:
            return "Easy";
        case game::Difficulty::Medium:
            return "Medium";
        case game::Difficulty::Hard:
            return "Hard";
    }
    // Reached only by a number outside the four cases, so Named still gives printable text for it,
    // such as "7 (?)".
    return "?";
}

std::string Named(game::Difficulty d) {
    return std::to_string(static_cast<int>(d)) + " (" + DifficultyName(d) + ")";
}

}  // namespace

// The phone belongs to the content too: a ring hack its key list does not fit would complete
// early or never, so such a mission is refused at load.
void CheckRingHacks(const game::LevelGroupConfig& group, const char* fileName,
                    const game::RingHackPhone& phone) {
    for (std::size_t i = 0; i < group.carLevels.size(); ++i) {
        const game::LevelCars& level = group.carLevels[i];
        // The puzzle matters only where the ignition step is the ring hack; in other levels its
        // value is not looked at. The first level that fails ends the check.
        if (level.IgnitionStep != game::IgnitionStepType::CircleHack ||
            phone.Serves(level.ringHackPuzzle))
            continue;
        std::string served;
        // Asks the phone about each difficulty in turn, so the message lists what would be
        // accepted instead. If it serves none, the list stays empty and the message says "none".
        for (const game::Difficulty d : {game::Difficulty::Beginner, game::Difficulty::Easy,
                                         game::Difficulty::Medium, game::Difficulty::Hard}) {
            if (phone.Serves(d))
                served += (served.empty() ? "" : ", ") + Named(d);
        }
        throw game::DataError(std::string(fileName) + ": carLevels[" + std::to_string(i) +
                              "].ringHackPuzzle: " + Named(level.ringHackPuzzle) +
                              " is not a ring hack the phone can finish (its " +
                              std::to_string(phone.rings) + " rings and " +
                              std::to_string(phone.keyPositions) + " key positions finish " +
                              (served.empty() ? "none" : served) + ")");
    }
}

// The colour lists belong to the car models, which the mission loader does not know: a colour
// index past its car's list would paint nothing and unlock a colour that no stand shows.
void CheckCarColors(const game::LevelGroupConfig& group, const char* fileName) {
    for (std::size_t i = 0; i < group.carLevels.size(); ++i) {
        const game::LevelCars& level = group.carLevels[i];
        for (const auto& [field, car] : {std::pair{"car1", &level.car1}, {"car2", &level.car2}}) {
            // A slot with no car, or a car without a model here, has no colour list to compare
            // with and passes unchecked.
            const CarModelSpec* model = car->car ? FindCarModel(car->car->name) : nullptr;
            if (!model)
                continue;
            // The cast turns a negative index into a huge number, so one comparison covers both
            // ends: with five paints, 0 to 4 pass, while 5 and -1 throw.
            if (static_cast<std::size_t>(car->carColorIndex) >= model->paints.size())
                throw game::DataError(std::string(fileName) + ": carLevels[" + std::to_string(i) +
                                      "]." + field +
                                      ".carColorIndex: " + std::to_string(car->carColorIndex) +
                                      " is not a colour of " + car->car->name + " (it has " +
                                      std::to_string(model->paints.size()) + ")");
        }
    }
}

std::string DefaultDataDir() {
    const fs::path folder = ProgramFolder();
    // Normalising works on the text alone, without touching the disk: a program in /opt/game/bin
    // gives /opt/game/share/joyride/data. That also keeps the error message below readable.
    const fs::path installed = (folder / ".." / kDataSubdir).lexically_normal();
    const fs::path buildTree = folder / kDataSubdir;
    // The installed layout wins when both exist. Only car_details.json is tested for, so the other
    // assets may still be missing when Install loads them.
    for (const fs::path& dir : {installed, buildTree}) {
        std::error_code ec;
        if (fs::is_regular_file(dir / "car_details.json", ec))
            return dir.string();
    }
    throw game::DataError("no data assets beside the program: looked in " + installed.string() +
                          " and " + buildTree.string() + " (--content-dir names another folder)");
}

std::string DataVersion(const std::string& dataDir) {
    std::vector<fs::path> files;
    std::error_code ec;
    // Stepping with increment(ec) instead of ++ reports a listing error through ec, which becomes
    // a DataError after the loop. Subfolders are not entered.
    for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    }
    if (ec)
        throw game::DataError(dataDir + ": cannot be listed (" + ec.message() + ")");
    // Directory order is unspecified, and the hash depends on order, so the same files must be
    // sorted to give the same version.
    std::sort(files.begin(), files.end());
    // FNV-1a over names and contents: stable across builds and machines, unlike std::hash.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](unsigned char c) { hash = (hash ^ c) * 1099511628211ull; };
    for (const fs::path& file : files) {
        // Only the file name is hashed, not its folder, so equal data in the installed and build
        // layouts has the same version.
        for (const char c : file.filename().string())
            mix(static_cast<unsigned char>(c));
        // The zero marks where the name ends. Without it, a file "ab" holding "c" would hash like
        // a file "a" holding "bc".
        mix(0);
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw game::DataError(file.filename().string() + ": cannot be read (" + file.string() +
                                  ")");
        // The stream buffer iterator reads raw bytes, whitespace included, so even a changed line
        // break gives another version.
        for (std::istreambuf_iterator<char> c(in), eof; c != eof; ++c)
            mix(static_cast<unsigned char>(*c));
        mix(0);
    }
    char text[17];
    // Zero padding always gives 16 digits plus the terminator, filling the array exactly; the
    // result keeps the first 12 digits, the top 48 bits.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(text, 12);
}

void Install(engine::Engine& engine, GameContent& content, const std::string& dataDir) {
    // Car details first: the car templates carry them, and the missions name the templates.
    content.carDetails = game::LoadCarDetails(dataDir + "/car_details.json");
    RegisterCarTemplates(engine.templates, content.carDetails);
    RegisterSeatBoxTemplates(engine.templates);
    RegisterStreetTemplates(engine.templates);
    content.groupA = game::LoadLevelGroup(dataDir + "/missions_a.json", engine.templates);
    content.groupB = game::LoadLevelGroup(dataDir + "/missions_b.json", engine.templates);
    // These checks need loaded groups, and run before any scene is registered. A throw still
    // leaves the templates registered and the content partly filled.
    CheckCarColors(content.groupA, "missions_a.json");
    CheckCarColors(content.groupB, "missions_b.json");
    CheckRingHacks(content.groupA, "missions_a.json", PhoneRingHack());
    CheckRingHacks(content.groupB, "missions_b.json", PhoneRingHack());
    content.unlocks = game::LoadUnlocksConfig(dataDir + "/unlocks.json", engine.ui.sprites);
    content.upgrades =
        game::LoadGarageUpgradesConfig(dataDir + "/upgrades.json", GarageUpgradeModelNames());
    content.dayPatterns = game::LoadDayPatternConfig(dataDir + "/day_patterns.json");
    content.carCollection = game::LoadCarCollectionConfig(dataDir + "/car_collection.json",
                                                          engine.templates, content.carDetails);

    // The level number already set is read and passed back in with the new table.
    engine.render.quality.SetLevels(QualityLevels(), engine.render.quality.qualityLevel());
    engine.render.expectedLooks = NightLooks();

    auto& scenes = engine.scenes.registry();
    RegisterStartupScene(scenes);
    // The game scene is given the content by reference, so it is registered once every field has
    // been loaded.
    RegisterGameScene(scenes, content);
    RegisterStreetScenes(scenes);
}

}  // namespace content
