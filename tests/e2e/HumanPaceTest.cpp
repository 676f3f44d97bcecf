#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ShippedCampaign.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "content/templates/SeatBoxInteriors.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/meta/MissionBriefController.h"
#include "tools/autoplay/AutoplayRun.h"

// The shipped missions as a casual player plays them (the autoplay at its human pace): every one
// is won, at a phone's and a desktop's frame rate, with and without getting each order wrong
// first; played as they come, each leaves the margin its content is tuned for, and the margins
// make the curve the missions are authored to: a mission bringing a new mechanic is easier than
// the one before it, and each one after it that brings nothing new is harder again.
namespace {

class HumanPace : public ShippedCampaign {};

// The share of its alarm the human pace must have left: the first six missions are won by
// nearly everyone, the later ones by most.
constexpr double kEarlyMargin = 0.30;
constexpr double kLateMargin = 0.15;
constexpr int kEarlyMissions = 6;

// What a mission asks the player to do, each mechanic by name.
std::set<std::string> MechanicsOf(const game::LevelCars& m) {
    std::set<std::string> found;
    if (m.wheelFixStep == game::WheelFixStep::WheelBoot)
        found.insert("blowtorch");
    if (m.breakInStep != game::BreakInStepType::None)
        found.insert("door " + std::to_string(static_cast<int>(m.breakInStep)));
    if (m.openLidStep != game::OpenLidStepType::None)
        found.insert("lid " + std::to_string(static_cast<int>(m.openLidStep)));
    if (m.IgnitionStep != game::IgnitionStepType::None)
        found.insert("ignition " + std::to_string(static_cast<int>(m.IgnitionStep)));
    if (m.puzzleBoxPrefab) {
        std::string_view box = m.puzzleBoxPrefab->name;
        if (box.ends_with("Open"))
            box.remove_suffix(4);
        for (const content::SeatBoxInterior& interior : content::SeatBoxInteriors()) {
            if (box != interior.templateName)
                continue;
            for (const content::SeatBoxInterior::Part& part : interior.parts)
                found.insert("part " + std::to_string(static_cast<int>(part.kind)));
        }
    }
    return found;
}

struct Played {
    bool won = false;
    double margin = 0;  // share of the alarm left
    std::string line;
};

}  // namespace

TEST_P(HumanPace, WinsEveryShippedMissionWithinItsMargin) {
    options.pace = tools::Pace::Human();
    options.seed = 11;
    std::ostringstream out, err;
    ASSERT_EQ(Play(out, err), 0) << err.str() << out.str();

    const std::regex line("mission (\\d+): [^\n]* result=(won|lost) [^\n]* left=(\\d+)s/(\\d+)s");
    std::vector<Played> played;
    const std::string text = out.str();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const double alarm = std::stod(m[4]);
        played.push_back({m[2] == "won", alarm > 0 ? std::stod(m[3]) / alarm : 0, m[0]});
    }
    ASSERT_EQ(static_cast<int>(played.size()), missions) << text;

    std::set<std::string> known;
    for (int i = 0; i < missions; ++i) {
        const Played& p = played[static_cast<std::size_t>(i)];
        SCOPED_TRACE(p.line);
        EXPECT_TRUE(p.won);
        const std::set<std::string> mechanics = MechanicsOf(data.groupA.carLevels[i]);
        bool bringsNew = false;
        for (const std::string& mechanic : mechanics)
            bringsNew = known.insert(mechanic).second || bringsNew;
        // Getting a box wrong on purpose costs its own seconds: only the wins count then.
        if (c.mistakes)
            continue;
        EXPECT_GE(p.margin, i < kEarlyMissions ? kEarlyMargin : kLateMargin);
        if (i == 0)
            continue;
        const double before = played[static_cast<std::size_t>(i - 1)].margin;
        if (bringsNew)
            EXPECT_GT(p.margin, before) << "a new mechanic comes with an easier mission";
        else
            EXPECT_LT(p.margin, before) << "with nothing new the missions get harder";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, HumanPace, ::testing::ValuesIn(CampaignCases({30, 60})),
                         CampaignCaseName);
