#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/meta/MissionBriefController.h"
#include "tools/autoplay/AutoplayRun.h"

// One way to play the shipped missions through: which group, at what frame length, with or
// without getting each order wrong first. Named "A30", "B60Mistakes"...
struct CampaignCase {
    std::string name;
    bool groupB = false;
    bool mistakes = false;
    float dt = 1.0f / 60;
};

// Both groups, without and with mistakes, at each of the frame rates.
inline std::vector<CampaignCase> CampaignCases(std::initializer_list<int> rates) {
    std::vector<CampaignCase> cases;
    for (const bool groupB : {false, true}) {
        for (const bool mistakes : {false, true}) {
            for (const int rate : rates) {
                cases.push_back({std::string(groupB ? "B" : "A") + std::to_string(rate) +
                                     (mistakes ? "Mistakes" : ""),
                                 groupB, mistakes, 1.0f / static_cast<float>(rate)});
            }
        }
    }
    return cases;
}

inline void PrintTo(const CampaignCase& c, std::ostream* os) {
    *os << c.name;
}
inline std::string CampaignCaseName(const ::testing::TestParamInfo<CampaignCase>& info) {
    return info.param.name;
}

// A fresh game with the case's group of missions in the place the game plays them from, the
// start-up scene loaded, and the autoplay's options for playing them all at the case's frame
// length (three minutes of frames a mission at most).
class ShippedCampaign : public ::testing::TestWithParam<CampaignCase> {
protected:
    static engine::Engine::Options Seeded(std::uint64_t seed) {
        engine::Engine::Options o;
        o.seed = seed;
        return o;
    }

    const CampaignCase c = GetParam();
    engine::Engine engine{Seeded(11)};
    content::GameContent data;
    engine::HeadlessPlatform platform{c.dt};
    int missions = 0;
    tools::AutoplayRun::Options options;

    void SetUp() override {
        game::GameManager::showHome = true;
        game::MissionBriefController::showVIP = false;
        content::Install(engine, data, content::DefaultDataDir());
        engine.input.SetScreenSize(540, 960);
        // The game plays group A; the other group is played by putting its missions there.
        if (c.groupB)
            data.groupA.carLevels = data.groupB.carLevels;
        missions = data.groupA.Count();
        ASSERT_GT(missions, 0);
        engine.scenes.LoadSceneImmediate(content::kStartupScene);
        options.missions = missions;
        options.mistakes = c.mistakes;
        options.frameLimit = static_cast<long long>(180 / c.dt);
    }
    void TearDown() override { game::GameEvents::Dispose(); }

    int Play(std::ostream& out, std::ostream& err) {
        return tools::AutoplayRun(engine, platform, options).Run(out, err);
    }
};
