/*
 * Reads the local services' JSON files and hands the results to the start-up scene. The remote
 * variables and the sponsor break settings are read once, when `LocalServices` is constructed, and
 * a broken file there throws; the rating state is read in `Attach`, where a broken file only logs
 * a warning. `Attach` then fills in the scene's sponsor break and rating dialog before it starts
 * the services through the `SDKInitializer` front. From then on the rating dialog saves through a
 * callback that rewrites its file, and the analytics start is reported from a later frame.
 */
#include "content/services/LocalServices.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/data/DataReader.h"

namespace content {

namespace {

using nlohmann::json;

// Flattens one JSON object into text values. Whole numbers become their decimal text, so 5 is
// stored as "5", while 5.0, true and null are refused. A null `known` accepts every key; otherwise
// a key missing from it is an error.
std::map<std::string, std::string> ReadValues(const game::DataReader& reader, const json& doc,
                                              const std::map<std::string, std::string>* known) {
    if (!doc.is_object())
        reader.Fail("", game::ShowJson(doc) + " is not an object");
    std::map<std::string, std::string> values;
    for (const auto& item : doc.items()) {
        if (known && !known->count(item.key()))
            reader.Fail(item.key(), "unknown remote variable");
        const json& v = item.value();
        if (v.is_string())
            values[item.key()] = v.get<std::string>();
        else if (v.is_number_integer())
            values[item.key()] = v.dump();
        else
            reader.Fail(item.key(), game::ShowJson(v) + " is not a text or a whole number");
    }
    return values;
}

// A missing key gives back `value`, the caller's default, without checking it. A key that is
// present must hold a number, so an explicit null is an error and not a way to ask for the
// default.
float ReadSeconds(const game::DataReader& reader, const json& doc, const char* key, float value,
                  bool positive) {
    auto it = doc.find(key);
    if (it == doc.end())
        return value;
    constexpr double kLongest = 600;
    // The type test has to come first: `get<double>` on a text would throw the JSON library's own
    // exception instead of reporting the field. With `positive` set 0 is refused, otherwise 0
    // passes; 600 itself is accepted in both cases.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 ||
        (positive && it->get<double>() <= 0) || it->get<double>() > kLongest) {
        reader.Fail(key, game::ShowJson(*it) + " is not a number of seconds " +
                             (positive ? "above 0" : "from 0") + " to 600");
    }
    return it->get<float>();
}

bool ReadFlag(const game::DataReader& reader, const json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end())
        return false;
    if (!it->is_boolean())
        reader.Fail(key, game::ShowJson(*it) + " is not true or false");
    return it->get<bool>();
}

}  // namespace

std::map<std::string, std::string> ReadRemoteConfig(const std::filesystem::path& contentDir,
                                                    const std::filesystem::path& dataDir) {
    // Named by the bare file name, while the data folder's reader below carries its full path, so
    // an error tells which of the two files is broken.
    const game::DataReader shipped(kRemoteConfigFile);
    std::map<std::string, std::string> values =
        ReadValues(shipped, shipped.ParseFile((contentDir / kRemoteConfigFile).string()), nullptr);
    const std::filesystem::path local = dataDir / kRemoteConfigFile;
    // With an error code `exists` does not throw; a path that cannot be examined counts as absent
    // and the shipped values stand.
    std::error_code ec;
    if (!std::filesystem::exists(local, ec))
        return values;
    const game::DataReader reader(local.string());
    // `ReadValues` finishes before the first assignment, so keys are checked against the shipped
    // set and a bad file changes nothing. Shipped {"a": "1", "b": "2"} with local {"a": 3} gives a
    // = "3", b = "2".
    for (auto& [key, value] : ReadValues(reader, reader.ParseFile(local.string()), &values))
        values[key] = std::move(value);
    return values;
}

game::SponsorBreakSettings ReadSponsorBreakSettings(const std::filesystem::path& dataDir) {
    game::SponsorBreakSettings settings;
    const std::filesystem::path file = dataDir / kSponsorBreakFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return settings;
    const game::DataReader reader(file.string());
    const json doc = reader.ParseFile(file.string());
    reader.OnlyFields(doc, "",
                      {"consentDialog", "failLoad", "failDisplay", "reward", "length", "closeAfter",
                       "initDelay", "loadDelay"});
    if (auto it = doc.find("consentDialog"); it != doc.end()) {
        // Comparing a JSON value of another type with a text is simply unequal, so a number or
        // null here falls through to the error branch.
        if (*it == "applies")
            settings.consentDialog = game::ConsentDialogState::Applies;
        else if (*it == "doesNotApply")
            settings.consentDialog = game::ConsentDialogState::DoesNotApply;
        else if (*it == "unknown")
            settings.consentDialog = game::ConsentDialogState::Unknown;
        else
            reader.Fail(
                "consentDialog",
                game::ShowJson(*it) + " is not \"applies\", \"doesNotApply\" or \"unknown\"");
    }
    if (auto it = doc.find("reward"); it != doc.end()) {
        if (*it == "beforeDismissal")
            settings.rewardOrder = game::SponsorBreakSettings::RewardOrder::BeforeDismissal;
        else if (*it == "afterDismissal")
            settings.rewardOrder = game::SponsorBreakSettings::RewardOrder::AfterDismissal;
        else
            reader.Fail("reward",
                        game::ShowJson(*it) + " is not \"beforeDismissal\" or \"afterDismissal\"");
    }
    // A missing flag reads as false, whereas a missing duration below keeps the default already in
    // `settings`.
    settings.failLoad = ReadFlag(reader, doc, "failLoad");
    settings.failDisplay = ReadFlag(reader, doc, "failDisplay");
    settings.length = ReadSeconds(reader, doc, "length", settings.length, true);
    settings.closeAfter = ReadSeconds(reader, doc, "closeAfter", settings.closeAfter, false);
    settings.initDelay = ReadSeconds(reader, doc, "initDelay", settings.initDelay, false);
    settings.loadDelay = ReadSeconds(reader, doc, "loadDelay", settings.loadDelay, false);
    return settings;
}

LateStartAnalytics::LateStartAnalytics(engine::Engine& engine, game::AnalyticsService& inner,
                                       float delay)
    : engine_(engine), inner_(inner), delay_(delay) {
    // Registers with the engine for the `AfterUpdate` calls; the destructor takes it out again, so
    // the engine must outlive this object.
    engine_.AddSystem(*this);
}

LateStartAnalytics::~LateStartAnalytics() {
    engine_.RemoveSystem(*this);
}

// Only notes the due time: asked at 12 s with a delay of 1, the report comes in the first
// `AfterUpdate` at 13 s or later. A second call before then replaces the callback and restarts the
// wait.
void LateStartAnalytics::Initialize(std::function<void(bool ok)> done) {
    startAt_ = engine_.time.unscaledTime() + delay_;
    done_ = std::move(done);
}

void LateStartAnalytics::AfterUpdate() {
    if (!done_ || engine_.time.unscaledTime() < startAt_)
        return;
    // Emptied before the call so that it runs once, and so that a callback which calls
    // `Initialize` again does not have its new request wiped.
    const std::function<void(bool)> done = std::exchange(done_, nullptr);
    done(true);
}

game::RatingPrompt::State ReadRatingState(const std::filesystem::path& dataDir, engine::Log& log) {
    game::RatingPrompt::State state;
    const std::filesystem::path file = dataDir / kRatingPromptFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return state;
    try {
        const game::DataReader reader(file.string());
        const json doc = reader.ParseFile(file.string());
        reader.OnlyFields(doc, "", {"laterAt", "rated"});
        if (auto it = doc.find("laterAt"); it != doc.end() && !it->is_null()) {
            // Unsigned values also count as integers, so one above the signed 64-bit maximum, such
            // as 9223372036854775808, is refused here rather than wrapping to a negative time.
            if (!it->is_number_integer() ||
                (it->is_number_unsigned() &&
                 it->get<std::uint64_t>() >
                     static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
                reader.Fail("laterAt", game::ShowJson(*it) + " is not a whole number of seconds");
            state.laterAt = it->get<std::int64_t>();
        }
        if (auto it = doc.find("rated"); it != doc.end()) {
            if (!it->is_boolean())
                reader.Fail("rated", game::ShowJson(*it) + " is not true or false");
            state.rated = it->get<bool>();
        }
    } catch (const game::DataError& e) {
        log.Warning(std::string("rating prompt: ") + e.what() + "; read as empty");
        // Drops the partly filled state too: a valid `laterAt` beside a malformed `rated` is not
        // kept.
        return {};
    }
    return state;
}

void WriteRatingState(const std::filesystem::path& dataDir, const game::RatingPrompt::State& state,
                      engine::Log& log) {
    json doc = json::object();
    if (state.laterAt)
        doc["laterAt"] = *state.laterAt;
    doc["rated"] = state.rated;
    const std::filesystem::path file = dataDir / kRatingPromptFile;
    // Written under a temporary name first and renamed at the end, so a failed write leaves the
    // previous file as it was.
    const std::filesystem::path temp = dataDir / (std::string(kRatingPromptFile) + ".tmp");
    std::error_code ec;
    // The error is not examined here; if the folder is missing, opening the stream fails and the
    // check below reports it.
    std::filesystem::create_directories(dataDir, ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump() << '\n';
        // Buffered output may fail only when flushed, so this must precede the check. The
        // enclosing block then closes the file before the rename, which Windows needs.
        out.flush();
        if (!out) {
            log.Warning("rating prompt: cannot write " + temp.string());
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec)
        log.Warning("rating prompt: cannot replace " + file.string() + ": " + ec.message());
}

// `analytics_` comes last, so a broken file throws before anything is registered with the engine.
LocalServices::LocalServices(engine::Engine& engine, const std::filesystem::path& contentDir,
                             const std::filesystem::path& dataDir,
                             game::AnalyticsService& analytics)
    : engine_(engine),
      dataDir_(dataDir),
      remote_(ReadRemoteConfig(contentDir, dataDir)),
      breakSettings_(ReadSponsorBreakSettings(dataDir)),
      analytics_(engine, analytics) {}

LocalServices::~LocalServices() {
    // Looked up afresh, since the front may be gone by now. This runs before the members are
    // destroyed, so the front lets go of `analytics_` while it still exists.
    if (game::SDKInitializer* front = game::SDKInitializer::Instance()) {
        front->SetAnalyticsService(nullptr);
        front->SetRewardedVideoService(nullptr);
        front->SetRatingService(nullptr);
    }
}

void LocalServices::Attach() {
    game::SDKInitializer* front = game::SDKInitializer::Instance();
    if (!front)
        return;
    game::SponsorBreak* sponsorBreak = engine_.scenes.FindObjectOfType<game::SponsorBreak>();
    game::RatingPrompt* rating = engine_.scenes.FindObjectOfType<game::RatingPrompt>();
    if (sponsorBreak)
        sponsorBreak->settings = breakSettings_;
    if (rating) {
        engine::Log& log = engine_.log;
        rating->state = ReadRatingState(dataDir_, log);
        // The folder and `afterWrite_` are copied, so the callback does not depend on this object,
        // and a later `SetAfterWrite` has no effect on it. The log is held by reference and must
        // outlive the dialog's use of it.
        rating->save = [dir = dataDir_, &log,
                        after = afterWrite_](const game::RatingPrompt::State& state) {
            WriteRatingState(dir, state, log);
            if (after)
                after();
        };
    }
    game::SDKInitializer::Services services;
    services.analytics = &analytics_;
    services.videos = sponsorBreak;
    services.variables = &remote_;
    services.rating = rating;
    // Comes last so that the settings and the rating state are in place when the services start. A
    // break or dialog not found in the scene is passed on as null.
    front->StartServices(services);
}

}  // namespace content
