#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/FixedStepper.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameSystem.h"
#include "engine/platform/FrameTap.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderWorld.h"
#include "engine/rope/RopeSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Everything a running game has from its engine, owned by the frame loop: the clock, the random
// generator, the log, input, preferences, timed sequences, templates and scenes. Components
// reach it through their scene (Component::engine()).
class Engine {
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
    // Every value the game takes from outside itself goes through here, so that a recording
    // of play keeps it and its replay gets the same: `live` unless a replay has the answer.
    std::string Answer(std::string_view channel, std::string live) {
        return tap_ ? tap_->Answer(channel, std::move(live)) : live;
    }

    Log log;
    Application application;
    Time time;
    Random random;
    Input input;
    Scheduler scheduler;
    TemplateRegistry templates;
    // Before the scenes: sources leave the audio system as the scenes are destroyed.
    AudioSystem audio{time};
    Haptics haptics{time};
    AnimationSystem animation{time};
    // Before the scenes: ropes and their tubes leave it as the scenes are destroyed.
    RopeSystem ropes{time};
    // Before the scenes: colliders and bodies leave it as the scenes are destroyed.
    PhysicsWorld physics{time};
    // Before the scenes: canvases leave the UI system as the scenes are destroyed.
    UISystem ui{input};
    // Before the scenes: cameras, renderers and effects leave it as the scenes are destroyed.
    RenderWorld render{*this};
    // Declared last: destroying the scenes stops sequences and may still log.
    SceneManager scenes;

private:
    std::unique_ptr<PrefsStore> prefs_;
    FixedStepper stepper_;
    std::vector<FrameSystem*> systems_;
    ScriptedTouches* script_ = nullptr;
    FrameTap* tap_ = nullptr;
};

}  // namespace engine
