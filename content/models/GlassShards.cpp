/*
 * Throws a pane's pieces out of the frame once its window breaks. AddGlassShards creates them
 * hidden over the pane; Update waits for the break, calls Launch to fix each piece's start,
 * velocity and spin, then moves them by the clock until the flight time is up and hides them. It
 * runs once, as the clock is not reset afterwards.
 */
#include "content/models/GlassShards.h"

#include <cmath>
#include <string>

#include "content/models/ModelKit.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/puzzles/CarWindow.h"

namespace content {

namespace {

using engine::Vector3;

constexpr palette::Look kShardGlass{"GlassShard",  {0.7f, 0.82f, 0.95f, 1}, {0.12f, 0.15f, 0.2f, 1},
                                    palette::kLit, palette::kOpaque,        0.95f};

// A thin sliver of a triangle, a few centimetres long, its flat faces across X.
engine::Mesh ShardMesh() {
    engine::MeshBuilder b("GlassShard");
    const Vector3 a{0, 0.03f, 0}, c{0, -0.02f, 0.022f}, d{0, -0.015f, -0.025f};
    // The same triangle in both windings, so the sliver is visible from either side while it
    // tumbles.
    b.AddFlatTriangle(a, c, d);
    b.AddFlatTriangle(a, d, c);
    return b.Build();
}

// A number in [0, 1) fixed by the piece and the channel.
float Hash(int shard, int channel) {
    // Twelve inputs are set aside per piece, so channels must stay below 12 or they would repeat
    // the next piece's numbers: piece 1, channel 0 is input 12.
    const float x = std::sin(static_cast<float>(shard * 12 + channel) * 12.9898f) * 43758.547f;
    return x - std::floor(x);
}

}  // namespace

void GlassShards::Update() {
    if (clock_ < 0) {
        if (window && window->isBroken())
            Launch();
        return;
    }
    if (clock_ >= kFlight)
        return;
    clock_ += engine().time.deltaTime();
    const bool done = clock_ >= kFlight;
    const float t = clock_;
    for (int i = 0; i < kShards; ++i) {
        engine::GameObject* shard = shards[static_cast<std::size_t>(i)].get();
        if (!shard)
            continue;
        if (done) {
            shard->SetActive(false);
            continue;
        }
        // Placed from the start point and total time, not added up frame by frame, so the path
        // does not depend on the frame rate.
        const auto k = static_cast<std::size_t>(i);
        // Flying in the window's space; gravity pulls straight down in the world.
        Vector3 at = from_[k] + velocity_[k] * t;
        engine::Transform& frame = transform();
        // Half of 9.8 times t squared, turned from world to window space so that pieces fall
        // straight down even when the car is tilted.
        const Vector3 drop = frame.InverseTransformVector({0, -4.9f * t * t, 0});
        at += drop;
        shard->transform().SetLocalPosition(at);
        shard->transform().SetLocalEulerAngles(spin_[k] * t);
    }
}

void GlassShards::Launch() {
    clock_ = 0;
    for (int i = 0; i < kShards; ++i) {
        const auto k = static_cast<std::size_t>(i);
        engine::GameObject* shard = shards[k].get();
        if (!shard)
            continue;
        from_[k] = shard->transform().localPosition();
        const Vector3 spread{0, Hash(i, 0) - 0.5f, Hash(i, 1) - 0.5f};
        // Outward speed is 0.3 to 0.9 times out, with up to 0.6 sideways and vertically; spin is
        // between -360 and 360 degrees a second on each axis.
        velocity_[k] = out * (0.3f + 0.6f * Hash(i, 2)) + spread * 1.2f;
        spin_[k] = Vector3(Hash(i, 3), Hash(i, 4), Hash(i, 5)) * 720.0f - Vector3(360.0f);
        shard->SetActive(true);
    }
}

GlassShards& AddGlassShards(engine::GameObject& window, game::CarWindow& carWindow, Vector3 centre,
                            Vector3 size) {
    engine::RenderWorld& render = RenderOf(window);
    auto mesh = render.meshes.GetOrAdd("GlassShard", ShardMesh);
    auto& shards = window.AddComponent<GlassShards>();
    shards.window = &carWindow;
    // Offsets stay within the middle 80 percent of the pane: a height of 0.5 gives at most 0.2
    // either way.
    for (int i = 0; i < GlassShards::kShards; ++i) {
        // Spread over the pane, where the glass was.
        const Vector3 at = centre + Vector3(0, (Hash(i, 6) - 0.5f) * size.y * 0.8f,
                                            (Hash(i, 7) - 0.5f) * size.z * 0.8f);
        const float scale = 0.7f + 0.8f * Hash(i, 8);
        engine::GameObject& shard =
            AddModel(window, "Shard" + std::to_string(i), mesh, {LookMaterial(render, kShardGlass)},
                     {at, {0, 0, 0}, Vector3(scale)});
        shard.SetActive(false);
        shards.shards[static_cast<std::size_t>(i)] = &shard;
    }
    return shards;
}

}  // namespace content
