#pragma once

#include <array>

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {
class CarWindow;
}  // namespace game

namespace content {

// The pane breaking into pieces: a handful of glass triangles, hidden until the window breaks,
// then thrown out of the frame, tumbling and falling for a moment before they go. The shatter
// effect's glints fly with them. The pieces' paths are fixed per piece, so a run replays the
// same and the game's random generator is left alone.
class GlassShards : public engine::Component {
public:
    static constexpr int kShards = 10;
    static constexpr float kFlight = 1.1f;  // seconds from the break until the pieces go

    // Authored.
    engine::Handle<game::CarWindow> window;
    std::array<engine::Handle<engine::GameObject>, kShards> shards;
    engine::Vector3 out{-1, 0, 0};  // out of the car, in the window's space

    void Update() override;

    bool flying() const { return clock_ >= 0 && clock_ < kFlight; }

private:
    void Launch();
    float clock_ = -1;  // seconds since the break, negative before it
    std::array<engine::Vector3, kShards> from_{};
    std::array<engine::Vector3, kShards> velocity_{};
    std::array<engine::Vector3, kShards> spin_{};
};

// Adds the pieces and the component to `window` (the pane's object); `centre` and `size` are the
// pane's box in its space.
GlassShards& AddGlassShards(engine::GameObject& window, game::CarWindow& carWindow,
                            engine::Vector3 centre, engine::Vector3 size);

}  // namespace content
