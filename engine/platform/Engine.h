#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/FixedStepper.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

// The subsystems stay behind declarations here, so a file that only steps frames or logs does
// not compile every system's header: a file that uses a subsystem includes its header.
class AnimationSystem;
class AudioSystem;
class FrameSystem;
class FrameTap;
class Haptics;
class PhysicsWorld;
class RenderWorld;
class RopeSystem;
class SceneManager;
class Scheduler;
class ScriptedTouches;
class TemplateRegistry;
class UISystem;

// Everything a running game has from its engine, owned by the frame loop: the clock, the random
// generator, the log, input, preferences, timed sequences, templates and scenes. Components
// reach it through their scene (Component::engine()).
class Engine {
    // The subsystems' storage, in the order they are made and the reverse of the order they go.
    struct Systems;

public:
    struct Options {
        std::uint64_t seed = 0;
        std::unique_ptr<PrefsStore> prefs;  // null: in memory only
        bool consoleLog = false;
    };

    explicit Engine(Options options);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // One frame through every stage, `realDelta` seconds after the previous one.
    void Step(float realDelta);

    PrefsStore& prefs() { return *prefs_; }
    // Replaces the preference store (the file store, once the data folder is known).
    void SetPrefs(std::unique_ptr<PrefsStore> prefs) { prefs_ = std::move(prefs); }
    void AddSystem(FrameSystem& system) { systems_.push_back(&system); }
    void RemoveSystem(FrameSystem& system);
    // A scripted player's touches, fed into input at the start of each frame.
    void SetScript(ScriptedTouches* script) { script_ = script; }
    // A recorder or a replay of play (null: none); see FrameTap.
    void SetFrameTap(FrameTap* tap) { tap_ = tap; }
    FrameTap* frameTap() const { return tap_; }
    // Every value the game takes from outside itself goes through here, so that a recording
    // of play keeps it and its replay gets the same: `live` unless a replay has the answer.
    std::string Answer(std::string_view channel, std::string live);

    Log log;
    Application application;
    Time time;
    Random random;
    Input input;

private:
    // Made after the values above (the systems take the clock and input), gone before them.
    std::unique_ptr<Systems> owned_;

public:
    Scheduler& scheduler;
    TemplateRegistry& templates;
    AudioSystem& audio;
    Haptics& haptics;
    AnimationSystem& animation;
    RopeSystem& ropes;
    PhysicsWorld& physics;
    UISystem& ui;
    RenderWorld& render;
    SceneManager& scenes;

private:
    std::unique_ptr<PrefsStore> prefs_;
    FixedStepper stepper_;
    std::vector<FrameSystem*> systems_;
    ScriptedTouches* script_ = nullptr;
    FrameTap* tap_ = nullptr;
};

}  // namespace engine
