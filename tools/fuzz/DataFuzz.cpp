/*
 * Feeds one input at a time to the real readers and turns what happens into a string, empty when
 * the outcome was good. The constructor installs an engine and the shipped content once, and the
 * asset runs look up names in them. Run writes the bytes into the scratch folder under the name
 * the reader expects, then goes one of two ways. An asset is loaded and its exception judged; a
 * save is opened, used, stored and opened again. Mutate stands apart and makes the inputs from a
 * seed text.
 */
#include "tools/fuzz/DataFuzz.h"

#include <algorithm>
#include <array>
#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "content/GameContent.h"
#include "content/models/GarageUpgradeModels.h"
#include "content/tools/PhoneTool.h"
#include "engine/base/Log.h"
#include "engine/platform/Engine.h"
#include "engine/prefs/FilePrefs.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/core/Wallet.h"
#include "game/data/DataError.h"
#include "game/flow/MissionDataLoader.h"
#include "game/flow/SaveCheck.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

// Longer than any message the readers write, short enough to read on one screen line or two.
constexpr std::size_t kMaxMessage = 600;

// Binary mode keeps every byte as given, and truncation drops what is left of a longer input from
// an earlier run.
void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns an empty string for a message of one line and at most kMaxMessage characters. What it
// quotes is cut to 200 characters, so that its own report stays short.
std::string CheckMessage(const std::string& message) {
    if (message.find('\n') != std::string::npos || message.find('\r') != std::string::npos)
        return "a message spans lines: " + message.substr(0, 200);
    if (message.size() > kMaxMessage)
        return "a message of " + std::to_string(message.size()) + " characters";
    return "";
}

// Collects every line a Log gets while it lives.
class Lines {
public:
    // The sink holds this object's address, so the object can be neither copied nor moved, and the
    // destructor takes the sink out again. The log must outlive it.
    explicit Lines(engine::Log& log)
        : log_(log), id_(log.AddSink([this](engine::Log::Level level, std::string_view line) {
              lines_.emplace_back(level, std::string(line));
          })) {}
    ~Lines() { log_.RemoveSink(id_); }
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;

    const std::vector<std::pair<engine::Log::Level, std::string>>& lines() const { return lines_; }
    int Count(engine::Log::Level level) const {
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                              [&](const auto& l) { return l.first == level; }));
    }

private:
    engine::Log& log_;
    engine::Log::SinkId id_;
    std::vector<std::pair<engine::Log::Level, std::string>> lines_;
};

}  // namespace

// The engine is declared first, so it is built before the content and destroyed after it.
struct DataFuzz::Content {
    engine::Engine engine{engine::Engine::Options{}};
    content::GameContent data;
};

// RunAsset uses this name twice: for the file it writes and for the prefix it expects in the
// error. Without a default case a compiler can point out a target that was added but not named
// here.
const char* FuzzFileName(FuzzTarget target) {
    switch (target) {
        case FuzzTarget::Prefs:
            return "prefs.json";
        case FuzzTarget::CarDetails:
            return "car_details.json";
        case FuzzTarget::Missions:
            return "missions_a.json";
        case FuzzTarget::Unlocks:
            return "unlocks.json";
        case FuzzTarget::Upgrades:
            return "upgrades.json";
        case FuzzTarget::DayPatterns:
            return "day_patterns.json";
        case FuzzTarget::CarCollection:
            return "car_collection.json";
    }
    return "";
}

const char* FuzzTargetName(FuzzTarget target) {
    switch (target) {
        case FuzzTarget::Prefs:
            return "prefs";
        case FuzzTarget::CarDetails:
            return "car_details";
        case FuzzTarget::Missions:
            return "missions";
        case FuzzTarget::Unlocks:
            return "unlocks";
        case FuzzTarget::Upgrades:
            return "upgrades";
        case FuzzTarget::DayPatterns:
            return "day_patterns";
        case FuzzTarget::CarCollection:
            return "car_collection";
    }
    return "";
}

// Installing the content is done once here and not for each input, so a long run pays for it a
// single time.
DataFuzz::DataFuzz(fs::path scratch, const std::string& dataDir) : scratch_(std::move(scratch)) {
    content_ = std::make_unique<Content>();
    content::Install(content_->engine, content_->data, dataDir);
}

// Defined here because the unique_ptr needs the complete Content type to delete it, and the header
// only declares it.
DataFuzz::~DataFuzz() = default;

std::string DataFuzz::Run(FuzzTarget target, std::string_view bytes) {
    return target == FuzzTarget::Prefs ? RunPrefs(bytes) : RunAsset(target, bytes);
}

// Loads the bytes as the target's file. A normal return counts as read, a DataError as refused,
// and the wording of the refusal is checked too; any other std::exception is reported as a fault.
std::string DataFuzz::RunAsset(FuzzTarget target, std::string_view bytes) {
    const std::string fileName = FuzzFileName(target);
    const fs::path path = scratch_ / fileName;
    WriteFile(path, bytes);
    const std::string file = path.string();
    const auto& templates = content_->engine.templates;
    try {
        switch (target) {
            case FuzzTarget::CarDetails:
                (void)game::LoadCarDetails(file);
                break;
            case FuzzTarget::Missions: {
                const game::LevelGroupConfig group = game::LoadLevelGroup(file, templates);
                // The mission data gets two further checks after loading. They run inside the same
                // try, so an error from them must name the file in the same way.
                content::CheckCarColors(group, FuzzFileName(target));
                content::CheckRingHacks(group, FuzzFileName(target), content::PhoneRingHack());
                break;
            }
            case FuzzTarget::Unlocks:
                (void)game::LoadUnlocksConfig(file, content_->engine.ui.sprites);
                break;
            case FuzzTarget::Upgrades:
                (void)game::LoadGarageUpgradesConfig(file, content::GarageUpgradeModelNames());
                break;
            case FuzzTarget::DayPatterns:
                (void)game::LoadDayPatternConfig(file);
                break;
            case FuzzTarget::CarCollection:
                (void)game::LoadCarCollectionConfig(file, templates, content_->data.carDetails);
                break;
            case FuzzTarget::Prefs:
                break;
        }
    } catch (const game::DataError& e) {
        const std::string message = e.what();
        // The file name must stand at the very start, as in "unlocks.json: ...". A rfind from
        // position 0 tests just the prefix and does not search the whole message.
        if (message.rfind(fileName + ": ", 0) != 0)
            return "the error does not name the file first: " + message.substr(0, 200);
        return CheckMessage(message);
    } catch (const std::exception& e) {
        return std::string("an exception other than the clear error: ") + e.what();
    }
    return "";
}

// Takes a save through a whole session: open it, check its types, play a little, store it, then
// open the stored file with a second reader. The folder is made anew each time, so that no copy
// set aside by an earlier input can be mistaken for this one's.
std::string DataFuzz::RunPrefs(std::string_view bytes) {
    const fs::path dir = scratch_ / "save";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    WriteFile(dir / engine::FilePrefs::kFileName, bytes);
    engine::Log log(false);
    try {
        {
            // The inner block ends the first reader before the second opens the same folder. The
            // collector is declared before the reader, so it also outlives it.
            const Lines lines(log);
            engine::FilePrefs prefs(dir, log);
            if (!prefs.openError().empty())
                return "a file the reader may read was refused: " + prefs.openError();
            game::CheckSavedTypes(prefs, log);
            // What a mission does with the save: pay, count a win, store it.
            game::GameEvents::Init();
            {
                // The wallet has its own block so that it is gone before the events are disposed
                // of.
                game::Wallet wallet;
                wallet.Init(prefs, log);
                // Paying in 150 and taking out 90 runs the wallet's arithmetic on whatever balance
                // the input held.
                game::GameEvents::Publish(game::GameEvents::AddToWallet{std::int64_t{150}, {}});
                game::GameEvents::Publish(
                    game::GameEvents::SubstractFromWallet{std::int64_t{90}, {}});
            }
            game::GameEvents::Dispose();
            const int won = game::ReadPref(prefs, game::PrefKeys::LevelsComplete);
            // A hostile save may hold a negative count, which is raised to 0 before it is counted
            // up.
            game::WritePref(prefs, game::PrefKeys::LevelsComplete, game::CountUp(std::max(won, 0)));
            // A value the input is not expected to hold, looked for after the reread to prove that
            // the save really reached the disk.
            prefs.SetString("FuzzMark", "written");
            if (!prefs.Save())
                return "the save after reading failed: " + prefs.saveError();
            // Lines of every level are checked, since a value quoted from the input could break
            // any of them.
            for (const auto& [level, line] : lines.lines()) {
                if (std::string problem = CheckMessage(line); !problem.empty())
                    return problem;
            }
        }
        // Whatever was set aside or copied before the first save is the file as it was.
        const fs::path aside = dir / "prefs.json.unreadable";
        if (fs::exists(aside) && ReadFile(aside) != bytes)
            return "the copy kept aside is not the original file";
        // A fresh log, so that warnings about the hostile input are not counted against the file
        // written after it.
        engine::Log again(false);
        const Lines lines(again);
        const engine::FilePrefs reread(dir, again);
        if (lines.Count(engine::Log::Level::Warning) + lines.Count(engine::Log::Level::Error) > 0)
            return "the save it wrote does not read back cleanly: " + lines.lines().front().second;
        if (reread.GetString("FuzzMark") != "written")
            return "the save it wrote lost a value";
    } catch (const std::exception& e) {
        // The exception may have come between Init and Dispose, and the next input must not meet
        // this one's subscribers.
        game::GameEvents::Dispose();
        return std::string("an exception got through: ") + e.what();
    }
    return "";
}

// Makes one to three random edits, each on the result of the one before. The text need not stay
// valid JSON.
std::string Mutate(std::string_view seed, std::mt19937_64& random) {
    static const std::array<std::string_view, 22> kHostile = {"1e400",
                                                              "-1e400",
                                                              "2147483647",
                                                              "2147483648",
                                                              "-2147483649",
                                                              "9223372036854775807",
                                                              "18446744073709551616",
                                                              "-1",
                                                              "0",
                                                              "\"6\"",
                                                              "\"\"",
                                                              "null",
                                                              "true",
                                                              "[]",
                                                              "{}",
                                                              "1.5",
                                                              "\"\\u0000\"",
                                                              "\"\xff\"",
                                                              "\"a\\nb\"",
                                                              "{\"\": 1}",
                                                              "-0",
                                                              "1e-45"};
    // A number from 0 to n - 1, or 0 for an empty range, where the remainder would divide by zero.
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random() % n); };
    std::string text(seed);
    const int edits = 1 + static_cast<int>(pick(3));
    for (int e = 0; e < edits; ++e) {
        // The position may equal the length, which lets an edit append and also keeps an empty
        // text valid for erase, substr and insert.
        const std::size_t at = pick(text.size() + 1);
        switch (pick(8)) {
            case 0:  // flip a bit
                if (!text.empty())
                    text[pick(text.size())] ^= static_cast<char>(1u << pick(8));
                break;
            case 1:  // cut a stretch
                text.erase(at, pick(64));
                break;
            case 2: {  // repeat a stretch
                // Near the end substr gives only what is left, so the part may be shorter than
                // drawn, or empty.
                const std::string part = text.substr(at, pick(128));
                text.insert(at, part);
                break;
            }
            case 3:  // nest a value deep
                // Between 40 and 239 opening brackets with nothing to close them, to try how deep
                // a parser will go.
                text.insert(at, std::string(40 + pick(200), pick(2) ? '[' : '{'));
                break;
            case 4:
            case 5:
            case 6: {  // a hostile value in place of the next value
                // Three of the eight cases lead here, so values are hit more often than by the
                // other edits. In {"a": 5, "b": 2} with at 0, start lands behind the first colon
                // and end on the comma, so " 5" becomes, say, null.
                std::size_t start = text.find_first_of(":[,", at);
                if (start == std::string::npos)
                    start = at;
                else
                    ++start;
                std::size_t end = text.find_first_of(",}]", start);
                if (end == std::string::npos)
                    end = text.size();
                // A string, object or array value is replaced whole only when it is flat.
                if (text.find_first_of("{[", start) < end)
                    end = start;
                // Where a bracket opens before end, end was pulled back to start, so this only
                // inserts the hostile value in front of the nested one.
                text.replace(start, end - start, std::string(kHostile[pick(kHostile.size())]));
                break;
            }
            default:  // a stray byte
                text.insert(at, 1, static_cast<char>(pick(256)));
                break;
        }
    }
    return text;
}

}  // namespace tools
