#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/OffscreenStreet.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "content/scenes/Scenes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/meta/MissionBriefController.h"

namespace fs = std::filesystem;

using game::GameEvents;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The largest share of the frame taken by one flat light colour: pixels binned by colour in
// steps of 1/32 per channel, so a lit surface that shades across the view spreads over many bins
// and only an evenly coloured one piles into one. The night's dark road and sky do not count:
// what reads as a placeholder is a bright panel filling the view (a glowing shop window, a car's
// side passing a hand from the eye).
float FlatShare(const Pixels& p) {
    std::vector<int> bins(32 * 32 * 32, 0);
    int n = 0;
    for (int y = 0; y < p.height; y += 2) {
        for (int x = 0; x < p.width; x += 2) {
            const unsigned char* c = p.At(x, y);
            ++n;
            if (0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2] < 0.25 * 255)
                continue;
            ++bins[static_cast<std::size_t>((c[0] >> 3) * 1024 + (c[1] >> 3) * 32 + (c[2] >> 3))];
        }
    }
    return n > 0 ? static_cast<float>(*std::max_element(bins.begin(), bins.end())) /
                       static_cast<float>(n)
                 : 0.0f;
}

// The walk up to the car, filmed in both streets for a car of each model, to its door and to its
// front wheel: the pictures stay under /tmp/joyride-walk-XXXXXX/ for a look.
class StreetWalk : public OffscreenStreet {
protected:
    fs::path dir = testutil::KeptTempDir("joyride-walk");

    void Step() {
        window->PumpEvents(engine);
        engine.Step(window->FrameDelta());
    }
    std::string StreetName() const {
        return gm && gm->lvlRefs ? gm->lvlRefs->gameObject().scene().name() : "";
    }
    // A new game scene, as after a win: the street is drawn anew.
    bool LoadGameScene() {
        const engine::Handle<game::GameManager> before(gm);
        engine.scenes.LoadScene(content::kGameScene);
        for (int i = 0; i < 600; ++i) {
            Step();
            gm = engine.scenes.FindObjectOfType<game::GameManager>();
            if (!before && gm && gm->lvlRefs)
                break;
        }
        if (!gm || !gm->lvlRefs)
            return false;
        gm->startScreenController->gameObject().SetActive(false);
        return true;
    }

    // Walks up to one car, filming every half second; returns the worst flat share.
    float Walk(const std::string& tag, const char* model, int paint, game::WheelFixStep wheel) {
        game::LevelCars m = data.groupA.GetMission(1);
        m.car1.car = engine.templates.Find(model);
        EXPECT_NE(m.car1.car, nullptr) << model;
        m.car1.carColorIndex = paint;
        m.wheelFixStep = wheel;
        m.breakInStep = game::BreakInStepType::SlimJim;
        GameEvents::Publish(
            GameEvents::CarSelected{m.car1.car, m, m.car1.carColorIndex, m.car1.carReward});
        gm->missionBriefController->missionData = m;
        GameEvents::Publish(GameEvents::MissionBriefClosed{m});
        float worst = 0;
        for (int frame = 0; frame <= 240; ++frame) {
            Step();
            if (frame % 30 != 0)
                continue;
            const fs::path png = dir / (tag + "-" + std::to_string(frame) + ".png");
            window->RequestScreenshot(png.string());
            window->Present(engine);
            const Pixels p = LoadPixels(png);
            EXPECT_GT(p.DistinctCells(), 10) << png << " is blank";
            worst = std::max(worst, FlatShare(p));
        }
        std::printf("%s: at most %.0f %% of the view one flat colour\n", tag.c_str(),
                    static_cast<double>(worst) * 100);
        return worst;
    }
};

}  // namespace

TEST_F(StreetWalk, NoFlatSurfaceFillsTheView) {
    Boot(kWidth, kHeight);
    if (IsSkipped() || HasFatalFailure())
        return;
    struct Car {
        const char* model;
        int paint;
        game::WheelFixStep wheel;
    };
    const Car cars[] = {{"Hatchback", 2, game::WheelFixStep::None},
                        {"Sedan", 0, game::WheelFixStep::WheelBoot},
                        {"MuscleCar", 0, game::WheelFixStep::None}};
    std::set<std::string> streets;
    for (int i = 0; i < 6 || streets.size() < content::kStreetSceneCount; ++i) {
        ASSERT_LT(i, 16) << "the game never stood in every street";
        if (i > 0) {
            ASSERT_TRUE(LoadGameScene());
        }
        const Car& car = cars[i % 3];
        streets.insert(StreetName());
        const std::string tag = std::to_string(i) + "-" + StreetName() + "-" + car.model;
        EXPECT_LT(Walk(tag, car.model, car.paint, car.wheel), 0.3f) << tag;
    }
}
