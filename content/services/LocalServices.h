#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/FrameSystem.h"
#include "game/services/RatingPrompt.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ServiceBackends.h"
#include "game/services/SponsorBreak.h"

namespace engine {
class Engine;
class Log;
}  // namespace engine

namespace content {

// The files of the local services in the data folder.
inline constexpr const char* kRemoteConfigFile = "remote_config.json";
inline constexpr const char* kSponsorBreakFile = "sponsor_break.json";
inline constexpr const char* kRatingPromptFile = "rating_prompt.json";

// The remote variables: the defaults shipped in the content folder's remote_config.json, each
// overridden by the data folder's remote_config.json when there is one. Both hold one object of
// text (or whole-number) values; the data folder's file may name only the shipped keys. A broken
// file throws game::DataError naming the file and the field.
std::map<std::string, std::string> ReadRemoteConfig(const std::filesystem::path& contentDir,
                                                    const std::filesystem::path& dataDir);

// The sponsor break's settings from the data folder's sponsor_break.json, or the defaults when
// there is none; a broken file throws game::DataError naming the file and the field.
game::SponsorBreakSettings ReadSponsorBreakSettings(const std::filesystem::path& dataDir);

class RemoteConfigValues : public game::RemoteVariableService {
public:
    explicit RemoteConfigValues(std::map<std::string, std::string> values)
        : values_(std::move(values)) {}
    std::map<std::string, std::string> Values() const override { return values_; }

private:
    std::map<std::string, std::string> values_;
};

// An analytics service whose start completes `delay` seconds of real time after it was asked
// for, as a real one reports later; events go straight through to `inner` after that.
class LateStartAnalytics final : public game::AnalyticsService, public engine::FrameSystem {
public:
    static constexpr float kDefaultDelay = 1;

    LateStartAnalytics(engine::Engine& engine, game::AnalyticsService& inner,
                       float delay = kDefaultDelay);
    ~LateStartAnalytics() override;
    LateStartAnalytics(const LateStartAnalytics&) = delete;
    LateStartAnalytics& operator=(const LateStartAnalytics&) = delete;

    void Initialize(std::function<void(bool ok)> done) override;
    void Send(const std::string& eventName, const game::AnalyticsParams& params) override {
        inner_.Send(eventName, params);
    }
    void AfterUpdate() override;

private:
    engine::Engine& engine_;
    game::AnalyticsService& inner_;
    float delay_;
    float startAt_ = 0;
    std::function<void(bool)> done_;
};

// The rating dialog's memory in the data folder's rating_prompt.json:
// {"laterAt": SECONDS, "rated": BOOL}. A broken file is reported and read as empty; it is
// replaced at the next change.
game::RatingPrompt::State ReadRatingState(const std::filesystem::path& dataDir, engine::Log& log);
void WriteRatingState(const std::filesystem::path& dataDir, const game::RatingPrompt::State& state,
                      engine::Log& log);

// The local services of a run over one data folder, attached to the start-up scene's services
// front right after that scene was made, and detached when they go.
class LocalServices {
public:
    LocalServices(engine::Engine& engine, const std::filesystem::path& contentDir,
                  const std::filesystem::path& dataDir, game::AnalyticsService& analytics);
    ~LocalServices();
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    // Called after the rating dialog's file was written (a page syncs its storage then); set
    // before Attach.
    void SetAfterWrite(std::function<void()> afterWrite) { afterWrite_ = std::move(afterWrite); }
    // Finds the start-up scene's front, break and rating dialog and starts the services.
    void Attach();

private:
    engine::Engine& engine_;
    std::filesystem::path dataDir_;
    RemoteConfigValues remote_;
    game::SponsorBreakSettings breakSettings_;
    LateStartAnalytics analytics_;
    std::function<void()> afterWrite_;
};

}  // namespace content
