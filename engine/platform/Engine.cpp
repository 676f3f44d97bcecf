#include "engine/platform/Engine.h"

#include <algorithm>

#include <exception>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Connection.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/FrameSystem.h"
#include "engine/platform/FrameTap.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/render/RenderWorld.h"
#include "engine/rope/RopeSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/UISystem.h"

namespace engine {

struct Engine::Systems {
    explicit Systems(Engine& engine)
        : audio(engine.time),
          haptics(engine.time),
          animation(engine.time),
          ropes(engine.time),
          physics(engine.time),
          ui(engine.input),
          render(engine),
          scenes(engine) {}

    Scheduler scheduler;
    TemplateRegistry templates;
    // Before the scenes: sources leave the audio system as the scenes are destroyed.
    AudioSystem audio;
    Haptics haptics;
    AnimationSystem animation;
    // Before the scenes: ropes and their tubes leave it as the scenes are destroyed.
    RopeSystem ropes;
    // Before the scenes: colliders and bodies leave it as the scenes are destroyed.
    PhysicsWorld physics;
    // Before the scenes: canvases leave the UI system as the scenes are destroyed.
    UISystem ui;
    // Before the scenes: cameras, renderers and effects leave it as the scenes are destroyed.
    RenderWorld render;
    // Before the scenes, so they outlive them: destroying the scenes stops the sequences of
    // what they destroy.
    Connection stopOnDeactivated;
    Connection stopOnDestroyed;
    // Last: destroying the scenes stops sequences and may still log.
    SceneManager scenes;
};

Engine::Engine(Options options)
    : log(options.consoleLog),
      random(options.seed),
      owned_(std::make_unique<Systems>(*this)),
      scheduler(owned_->scheduler),
      templates(owned_->templates),
      audio(owned_->audio),
      haptics(owned_->haptics),
      animation(owned_->animation),
      ropes(owned_->ropes),
      physics(owned_->physics),
      ui(owned_->ui),
      render(owned_->render),
      scenes(owned_->scenes),
      prefs_(options.prefs ? std::move(options.prefs) : std::make_unique<MemoryPrefs>()) {
    AddSystem(physics);
    AddSystem(audio);
    AddSystem(ui);
    AddSystem(animation);
    // After the animators: a rope follows ends that moved this frame.
    AddSystem(ropes);
    AddSystem(render);
    // A deactivated or destroyed object's sequences stop with it; a disabled component's go on.
    owned_->stopOnDeactivated = scenes.lifecycle().componentDeactivated.Connect(
        [this](Component& c) { scheduler.StopAll(&c); });
    owned_->stopOnDestroyed = scenes.lifecycle().componentDestroyed.Connect(
        [this](Component& c) { scheduler.StopAll(&c); });
    scheduler.SetErrorHandler([this](const char* name, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            log.Error(std::string("timed sequence ") + (name ? name : "(unnamed)") +
                      " failed: " + e.what());
        } catch (...) {
            log.Error(std::string("timed sequence ") + (name ? name : "(unnamed)") + " failed");
        }
    });
}

Engine::~Engine() = default;

std::string Engine::Answer(std::string_view channel, std::string live) {
    return tap_ ? tap_->Answer(channel, std::move(live)) : live;
}

void Engine::RemoveSystem(FrameSystem& system) {
    // Not to be called from inside a stage: Step is iterating over systems_ then, and erasing
    // invalidates its iterators.
    std::erase(systems_, &system);
}

void Engine::Step(float realDelta) {
    if (script_)
        script_->Apply(static_cast<int>(time.frameCount() + 1), input);
    if (tap_)
        tap_->BeforeInput(time.frameCount() + 1, realDelta, input);
    input.BeginFrame();
    time.BeginFrame(realDelta);
    scenes.ProcessLoads();
    scenes.lifecycle().RunStarts();
    stepper_.BeginFrame(time);
    while (stepper_.Step(time)) {
        scenes.lifecycle().RunFixedUpdates();
        for (FrameSystem* s : systems_)
            s->FixedStep();
    }
    for (FrameSystem* s : systems_)
        s->BeforeUpdate();
    scenes.lifecycle().RunUpdates();
    scheduler.Resume(time);
    for (FrameSystem* s : systems_)
        s->AfterUpdate();
    scenes.lifecycle().RunLateUpdates();
    scenes.lifecycle().ProcessDestroys();
    for (FrameSystem* s : systems_)
        s->Render();
    if (prefs_->IsDirty())
        prefs_->Save();
}

long long RunFrames(Engine& engine, Platform& platform, long long maxFrames) {
    long long frames = 0;
    while (maxFrames < 0 || frames < maxFrames) {
        if (!platform.PumpEvents(engine))
            break;
        engine.Step(platform.FrameDelta());
        platform.Present(engine);
        ++frames;
        if (engine.application.quitRequested)
            break;
    }
    return frames;
}

}  // namespace engine
