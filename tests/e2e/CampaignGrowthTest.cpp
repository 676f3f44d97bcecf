#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/meta/MissionBriefController.h"
#include "tools/autoplay/AutoplayRun.h"
#include "tools/autoplay/Autoplayer.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kMissions = 8;
// The first mission shows its first-time hints and the start screen; the same mission plays
// alike from then.
constexpr std::size_t kSettled = 1;

// What every frame walks or runs: objects, timed sequences, what is drawn, collided, mixed and
// hit-tested. Any of them growing from one mission to the next makes every frame of a long
// campaign slower.
struct FrameWork {
    std::string street;
    int objects = 0;
    int persistentObjects = 0;
    int sequences = 0;
    int renderers = 0;
    int lights = 0;
    int particleSystems = 0;
    int trails = 0;
    int shadows = 0;
    int cameras = 0;
    int colliders = 0;
    int bodies = 0;
    int audioSources = 0;
    int uiTargets = 0;

    bool operator==(const FrameWork&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FrameWork& w) {
    return out << w.street << ": objects=" << w.objects << " persistent=" << w.persistentObjects
               << " sequences=" << w.sequences << " renderers=" << w.renderers
               << " lights=" << w.lights << " particles=" << w.particleSystems
               << " trails=" << w.trails << " shadows=" << w.shadows << " cameras=" << w.cameras
               << " colliders=" << w.colliders << " bodies=" << w.bodies
               << " audioSources=" << w.audioSources << " uiTargets=" << w.uiTargets;
}

int CountObjects(const engine::Transform& t) {
    int n = 1;
    for (int i = 0; i < t.childCount(); ++i)
        n += CountObjects(t.GetChild(i));
    return n;
}

int CountObjects(const engine::Scene& scene) {
    int n = 0;
    for (const auto& root : scene.rootObjects())
        n += CountObjects(root->transform());
    return n;
}

// The street the mission is played in (each mission draws one at random).
std::string Street(engine::Engine& engine) {
    for (int i = 0; i < engine.scenes.sceneCount(); ++i) {
        const engine::Scene& scene = engine.scenes.GetSceneAt(i);
        if (scene.buildIndex() >= 2 && scene.buildIndex() <= 9)
            return scene.name();
    }
    return {};
}

FrameWork Measure(engine::Engine& engine) {
    FrameWork w;
    w.street = Street(engine);
    for (int i = 0; i < engine.scenes.sceneCount(); ++i)
        w.objects += CountObjects(engine.scenes.GetSceneAt(i));
    w.persistentObjects = CountObjects(engine.scenes.persistentScene());
    w.objects += w.persistentObjects;
    w.sequences = static_cast<int>(engine.scheduler.RunningCount());
    w.renderers = static_cast<int>(engine.render.renderers().size());
    w.lights = static_cast<int>(engine.render.lights().size());
    w.particleSystems = static_cast<int>(engine.render.particleSystems().size());
    w.trails = static_cast<int>(engine.render.trails().size());
    w.shadows = static_cast<int>(engine.render.contactShadows().size());
    w.cameras = static_cast<int>(engine.render.cameras().size());
    w.colliders = engine.physics.colliderCount();
    w.bodies = engine.physics.bodyCount();
    w.audioSources = engine.audio.sourceCount();
    w.uiTargets = engine.ui.targetCount();
    return w;
}

}  // namespace

// The same mission won eight times in a row by the autoplay player, headless: at the moment each
// brief opens, and again as each mission is won, the game holds exactly as much as the last time
// it was in the same street (the first mission, with its first-time hints and the start screen,
// aside), and never more objects that outlive the scene. Leaked objects, sequences that never
// end, renderers, colliders, sources or controls left registered after a scene reload all show
// here as counts that climb from mission to mission.
TEST(CampaignGrowth, NoPerFrameWorkGrowsFromMissionToMission) {
    game::GameManager::showHome = true;
    game::MissionBriefController::showVIP = false;
    engine::Engine engine{engine::Engine::Options{}};
    content::GameContent data;
    content::Install(engine, data, content::DefaultDataDir());
    engine.input.SetScreenSize(540, 960);
    game::LevelCars m = data.groupA.GetMission(0);
    m.wheelFixStep = game::WheelFixStep::None;
    m.breakInStep = game::BreakInStepType::SlimJim;
    m.openLidStep = game::OpenLidStepType::Screws;
    m.IgnitionStep = game::IgnitionStepType::None;
    m.puzzleBoxPrefab = engine.templates.Find("SeatBoxTrio");
    m.car2 = m.car1;  // whichever car the brief offers, the same one
    data.groupA.carLevels = {m};
    data.groupB.carLevels = {m};
    engine.scenes.LoadSceneImmediate(content::kStartupScene);

    std::vector<FrameWork> atBrief, atWin;
    bool inBrief = false;
    bool won = false;
    engine::HeadlessPlatform platform{kDt};
    tools::AutoplayRun::Options options;
    options.missions = kMissions;
    options.frameLimit = 60 * 120;
    options.drawEveryFrame = false;
    options.afterFrame = [&](const tools::Autoplayer& player) {
        const bool brief = std::strcmp(player.phaseName(), "brief") == 0;
        if (brief && !inBrief)
            atBrief.push_back(Measure(engine));
        inBrief = brief;
        const bool nowWon = player.seen().won.value_or(false);
        if (nowWon && !won)
            atWin.push_back(Measure(engine));
        won = nowWon;
    };
    std::ostringstream out, err;
    ASSERT_EQ(tools::AutoplayRun(engine, platform, options).Run(out, err), 0)
        << out.str() << err.str();
    game::GameEvents::Dispose();

    ASSERT_EQ(atBrief.size(), static_cast<std::size_t>(kMissions)) << out.str();
    ASSERT_EQ(atWin.size(), static_cast<std::size_t>(kMissions)) << out.str();
    int compared = 0;
    for (std::size_t i = kSettled + 1; i < atBrief.size(); ++i) {
        EXPECT_EQ(atBrief[i].persistentObjects, atBrief[kSettled].persistentObjects)
            << "mission " << i + 1;
        for (std::size_t j = kSettled; j < i; ++j) {
            if (atBrief[j].street != atBrief[i].street)
                continue;
            EXPECT_EQ(atBrief[i], atBrief[j])
                << "at the brief of missions " << j + 1 << " and " << i + 1;
            EXPECT_EQ(atWin[i], atWin[j]) << "at the win of missions " << j + 1 << " and " << i + 1;
            ++compared;
            break;
        }
    }
    EXPECT_GE(compared, 2) << "too few missions in a street already seen";
    // Something is being measured at all.
    EXPECT_GT(atBrief[kSettled].objects, 100);
    EXPECT_GT(atBrief[kSettled].renderers, 10);
}
