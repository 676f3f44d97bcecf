#include "engine/platform/Engine.h"

#include <algorithm>

#include <exception>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/GameObject.h"

namespace engine {

Engine::Engine(Options options)
    : log(options.consoleLog),
      random(options.seed),
      scenes(*this),
      prefs_(options.prefs ? std::move(options.prefs) : std::make_unique<MemoryPrefs>()) {
    AddSystem(physics);
    AddSystem(audio);
    AddSystem(ui);
    AddSystem(animation);
    // After the animators: a rope follows ends that moved this frame.
    AddSystem(ropes);
    AddSystem(render);
    // A deactivated or destroyed object's sequences stop with it; a disabled component's go on.
    scenes.onComponentDeactivated = [this](Component& c) { scheduler.StopAll(&c); };
    scenes.onComponentDestroyed = [this](Component& c) { scheduler.StopAll(&c); };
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

void Engine::RemoveSystem(FrameSystem& system) {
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
    scenes.RunStarts();
    stepper_.BeginFrame(time);
    while (stepper_.Step(time)) {
        scenes.RunFixedUpdates();
        for (FrameSystem* s : systems_)
            s->FixedStep();
    }
    for (FrameSystem* s : systems_)
        s->BeforeUpdate();
    scenes.RunUpdates();
    scheduler.Resume(time);
    for (FrameSystem* s : systems_)
        s->AfterUpdate();
    scenes.RunLateUpdates();
    scenes.ProcessDestroys();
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
    }
    return frames;
}

}  // namespace engine
