#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "common/OffscreenStreet.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "common/TextChecks.h"
#include "engine/input/ScriptedTouches.h"
#include "game/core/GameEvents.h"
#include "game/meta/MissionBriefController.h"
#include "tools/autoplay/Finger.h"

// A walk through a mission in the offscreen street, its pictures kept for a look in a folder
// of the run's own under the temporary folder (/tmp/PREFIX-XXXXXX/), whose name the failures
// and the pictures' names carry.
class OffscreenTour : public OffscreenStreet {
protected:
    explicit OffscreenTour(const std::string& prefix) : dir(testutil::KeptTempDir(prefix)) {}

    const std::filesystem::path dir;

    // Booted, with a GL context: the test goes on.
    bool Ready() const { return !IsSkipped() && !HasFatalFailure(); }

    // The simulation alone: frames nobody looks at are not drawn.
    void Step() {
        window->PumpEvents(engine);
        engine.Step(window->FrameDelta());
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            Step();
    }
    // Steps until `done` holds, `maxFrames` at most; `afterEach` runs after every frame (a
    // player's next move). Whether it came.
    bool StepUntil(const std::function<bool()>& done, int maxFrames,
                   const std::function<void()>& afterEach = {}) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step();
            if (afterEach)
                afterEach();
        }
        return done();
    }

    // This frame drawn and saved as NAME.png in the folder. Every label it shows is checked for
    // size and contrast.
    std::filesystem::path Shot(const std::string& name) {
        const std::filesystem::path png = dir / (name + ".png");
        window->RequestScreenshot(png.string());
        window->Present(engine);
        EXPECT_EQ(window->screenshotError(), "") << name;
        textcheck::ExpectReadable(engine, LoadPixels(png), name);
        return png;
    }
    // The shot read back.
    Pixels Picture(const std::string& name) { return LoadPixels(Shot(name)); }
    // The shot read back: not blank, and on average at least as bright as `floor` (a fifth of
    // white for a close-up the player works in).
    Pixels Take(const std::string& name, float floor = 0) {
        Pixels p = LoadPixels(Shot(name));
        EXPECT_GT(p.DistinctCells(), 10) << name << " is blank";
        EXPECT_GE(p.Brightness(), floor) << name << " is too dark";
        return p;
    }

    // What the brief does when the player takes the car and closes it.
    void Stage(const game::LevelCars& m) {
        game::GameEvents::Publish(
            game::GameEvents::CarSelected{m.car1.car, m, m.car1.carColorIndex, m.car1.carReward});
        gm->missionBriefController->missionData = m;
        game::GameEvents::Publish(game::GameEvents::MissionBriefClosed{m});
    }
};

// A tour whose touches come from a scripted finger, as the autoplay player's do.
class FingerTour : public OffscreenTour {
protected:
    using OffscreenTour::OffscreenTour;

    engine::ScriptedTouches script;
    tools::Finger finger{engine, script};

    void SetUp() override { engine.SetScript(&script); }
    void TearDown() override {
        engine.SetScript(nullptr);
        OffscreenTour::TearDown();
    }
};
