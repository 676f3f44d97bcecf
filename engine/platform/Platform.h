#pragma once

namespace engine {

class Engine;

// Where frames come from: a window backend pumps real events and measures real time; the headless
// backend feeds nothing and uses a fixed frame time.
class Platform {
public:
    virtual ~Platform() = default;
    // Feeds events that arrived since the last frame into the engine; false once the player
    // asked to quit.
    virtual bool PumpEvents(Engine& engine) = 0;
    // Seconds since the previous frame.
    virtual float FrameDelta() = 0;
    virtual void Present(Engine&) {}
};

// No window, no clock: every frame lasts exactly `fixedDelta`, so runs are repeatable.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(float fixedDelta) : fixedDelta_(fixedDelta) {}
    bool PumpEvents(Engine&) override { return true; }
    float FrameDelta() override { return fixedDelta_; }

private:
    float fixedDelta_;
};

// Runs frames until the platform or the engine (Application::quitRequested) asks to stop, or
// `maxFrames` have run
// (negative: no limit). Returns the number of frames run.
long long RunFrames(Engine& engine, Platform& platform, long long maxFrames);

}  // namespace engine
