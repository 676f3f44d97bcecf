#pragma once

#include <cstdint>
#include <iosfwd>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/input/ScriptedTouches.h"
#include "tools/autoplay/Finger.h"

namespace engine {
class Button;
class Engine;
class Platform;
class Transform;
}  // namespace engine

namespace tools {

// Plays the whole game with random input for a while and checks the game's rules on every
// frame. Its gestures are taps, holds, drags and swipes, anywhere on the screen or (more often)
// on a live control or an interactable part, and between them the window losing focus (the
// touch taken away) and changing size. Its own random generator, seeded apart from the game's,
// makes a run repeatable.
//
// What it checks, every frame: no scene object has a non-finite transform; an attempt has one
// result (analytics: after "Level Started" at most one "Level Complete" or "Level Failed", and
// nothing of that attempt after it, and no new "Level Started" before it); the balances and the counters of the save are whole
// numbers that never went negative; the time scale is 0 or 1 and not 0 for longer than a video
// lasts; the number of scene objects and running sequences stays bounded. On the first broken
// rule it stops and says which.
class Monkey {
public:
    struct Options {
        float seconds = 60;  // of game time
        std::uint64_t seed = 0;
        std::string dataDir;  // where the save and the analytics log are read back
    };

    Monkey(engine::Engine& engine, engine::Platform& platform, Options options);

    // 0 once the time is up with every rule kept; 1 after writing to `err` which rule broke.
    int Run(std::ostream& out, std::ostream& err);

    // The rule broken by what the game shows now, or empty. Public for tests.
    std::string Check();

private:
    enum class Gesture { None, Tap, Hold, Drag };

    void Act();
    void StartGesture();
    engine::Vector2 PickPoint();
    void CollectTargets();
    std::string CheckTransforms(const engine::Transform& t, int depth);
    std::string CheckAnalytics();
    std::string CheckSave();

    float Uniform(float a, float b);
    int Below(int n);

    engine::Engine& engine_;
    engine::Platform& platform_;
    Options options_;
    std::mt19937_64 rng_;
    engine::ScriptedTouches script_;
    Finger finger_;

    Gesture gesture_ = Gesture::None;
    float gestureLeft_ = 0;  // seconds
    engine::Vector2 from_{0, 0}, to_{0, 0};
    float gestureLength_ = 0;
    float idleLeft_ = 0;

    std::vector<engine::Vector2> targets_;  // reused every gesture
    std::vector<engine::Button*> buttons_;

    // Analytics read back as they are appended.
    long long analyticsOffset_ = 0;
    std::string analyticsTail_;
    bool attemptOpen_ = false;
    bool attemptDecided_ = false;
    std::string lastResult_;
    int results_ = 0;

    int objects_ = 0;  // counted by the last check
    float pausedFor_ = 0;
    long long frames_ = 0;
};

}  // namespace tools
