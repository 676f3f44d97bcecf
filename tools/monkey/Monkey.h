#pragma once

#include <cstdint>
#include <iosfwd>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/FrameTap.h"
#include "engine/scene/Object.h"
#include "tools/autoplay/Finger.h"

namespace engine {
class Button;
class Engine;
class Platform;
class Selectable;
class Transform;
}  // namespace engine

namespace game {
class PauseController;
class SponsorBreak;
}  // namespace game

namespace tools {

// Plays the whole game with random input for a while and checks the game's rules on every
// frame. Its gestures are taps, holds, drags and swipes, anywhere on the screen or (more often)
// on a live control or an interactable part, and between them the window losing focus (the
// touch taken away) and changing size, the back key, sponsor breaks closed at a random moment,
// and the wall clock jumping hours or days ahead; a quit from the home is a relaunch. Its own
// random generator, seeded apart from the game's, makes a run repeatable; the clock it moves goes
// through the recording, so a replay sees it.
//
// What it checks, every frame: no scene object has a non-finite transform; an attempt has one
// result (analytics: after "Level Started" at most one "Level Complete" or "Level Failed", and
// nothing of that attempt after it, and no new "Level Started" before it); the balances are
// whole numbers that never went negative or wrapped, every saved counter and switch is in its
// range, the first-session date never changes once written; the time scale is 0 or 1, not 0 for
// longer than a video lasts (unless the player paused), and back to what it was once a video ends;
// no control shown on top stays held inert by a lock; the number of scene objects and running
// sequences stays bounded, and they and the heap stay flat from attempt to attempt. On the first
// broken rule it stops and says which.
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

    // After a quit from the home the monkey's player comes straight back: the save is written
    // and the game scene loads again, as a new launch would open it. A replay of its recording
    // does the same at the same frame.
    static void ComeBack(engine::Engine& engine);

private:
    enum class Gesture { None, Tap, Hold, Drag };

    // Moves the wall clock the game reads ahead by the monkey's offset, in front of the
    // recorder, so that the recording keeps the clock the game saw.
    class ClockShift : public engine::FrameTap {
    public:
        engine::FrameTap* inner = nullptr;
        long long offset = 0;  // seconds
        void BeforeInput(long long frame, float realDelta, engine::Input& input) override;
        std::string Answer(std::string_view channel, std::string live) override;
    };

    // What stays the same from one attempt's start to the next in a game that does not leak.
    struct Footprint {
        int objects = 0;
        std::size_t sequences = 0;
        std::size_t heap = 0;  // bytes in use
    };
    // How long a control on top has been held inert.
    struct Held {
        const engine::Selectable* control = nullptr;
        float seconds = 0;
        bool seen = false;
    };

    void Act();
    void StartGesture();
    engine::Vector2 PickPoint();
    void CollectTargets();
    std::string CheckTransforms(const engine::Transform& t, int depth);
    std::string CheckAnalytics();
    std::string CheckSave();
    std::string CheckBreak();
    std::string CheckControls();
    std::string CheckFootprint();
    void WatchBreak();

    template <class Fn>
    void ForEachScene(Fn&& fn);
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

    ClockShift clock_;
    engine::Handle<game::SponsorBreak> break_;
    bool breakShowing_ = false;
    float breakCloseAt_ = -1;  // seconds into the break; below 0: let it run
    float scaleBeforeBreak_ = 1;
    float sinceBreak_ = -1;  // unscaled seconds since the last break ended; below 0: none
    std::string firstSession_;

    std::vector<engine::Selectable*> controls_;  // reused every check
    std::vector<Held> held_;
    float sinceControls_ = 0;

    std::vector<Footprint> starts_;  // at each "Level Started"
    bool attemptStarted_ = false;    // a "Level Started" came in this frame

    engine::Handle<game::PauseController> pause_;
    int breaks_ = 0, breaksClosed_ = 0, clockJumps_ = 0, backPresses_ = 0, comebacks_ = 0;
    int objects_ = 0;  // counted by the last check
    float pausedFor_ = 0;
    long long frames_ = 0;
};

}  // namespace tools
