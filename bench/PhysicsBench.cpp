#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;

// An engine with one scene; colliders of every kind scattered through a 40 x 20 x 40 block.
struct World {
    engine::Engine engine{engine::Engine::Options{}};
    engine::Scene* scene = nullptr;
    std::mt19937 rng{3};

    World() {
        engine.scenes.registry().Add(0, "Bench", [](engine::Scene&) {});
        scene = &engine.scenes.LoadSceneImmediate(0);
    }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Vector3 RandomPoint() { return {Uniform(-20, 20), Uniform(0, 20), Uniform(-20, 20)}; }

    engine::GameObject& Scatter(int i, bool trigger) {
        engine::GameObject& go = scene->CreateGameObject("c");
        go.transform().SetPosition(RandomPoint());
        go.transform().SetEulerAngles({Uniform(0, 360), Uniform(0, 360), Uniform(0, 360)});
        engine::Collider* c = nullptr;
        switch (i % 3) {
            case 0: {
                auto& box = go.AddComponent<engine::BoxCollider>();
                box.size =
                    Vector3(Uniform(0.05f, 1.5f), Uniform(0.05f, 1.5f), Uniform(0.05f, 1.5f));
                c = &box;
                break;
            }
            case 1: {
                auto& sphere = go.AddComponent<engine::SphereCollider>();
                sphere.radius = Uniform(0.02f, 0.6f);
                c = &sphere;
                break;
            }
            default: {
                auto& capsule = go.AddComponent<engine::CapsuleCollider>();
                capsule.radius = Uniform(0.02f, 0.3f);
                capsule.height = Uniform(0.1f, 2);
                capsule.direction = i % 2;
                c = &capsule;
                break;
            }
        }
        c->isTrigger = trigger;
        return go;
    }
    std::vector<engine::Ray> Rays(int n) {
        std::vector<engine::Ray> rays;
        for (int i = 0; i < n; ++i) {
            const Vector3 from = RandomPoint();
            rays.push_back({from, glm::normalize(RandomPoint() - from)});
        }
        return rays;
    }
};

// The tap ray: the nearest of 2,000 colliders along a 20-unit ray. Budget: 2 us.
void BM_RaycastAmong2000(benchmark::State& state) {
    World w;
    for (int i = 0; i < 2000; ++i)
        w.Scatter(i, i % 10 == 0);
    w.engine.physics.Step(kStep);
    const auto rays = w.Rays(1024);
    std::size_t next = 0;
    long long hits = 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        const auto hit = w.engine.physics.Raycast(rays[next], state.range(0));
        hits += hit ? 1 : 0;
        next = (next + 1) % rays.size();
    }
    const long long allocs = AllocationCount() - before;  // before the counters allocate
    state.counters["hit%"] =
        100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["allocs/query"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAmong2000)->Arg(20)->Arg(1000)->Unit(benchmark::kNanosecond);

// Every hit of a sphere of 0.1 along a 20-unit ray through the 2,000.
void BM_SphereCastAllAmong2000(benchmark::State& state) {
    World w;
    for (int i = 0; i < 2000; ++i)
        w.Scatter(i, false);
    w.engine.physics.Step(kStep);
    const auto rays = w.Rays(1024);
    std::vector<engine::RaycastHit> hits;
    hits.reserve(256);
    std::size_t next = 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.engine.physics.SphereCastAll(rays[next], 0.1f, hits, 20.0f));
        next = (next + 1) % rays.size();
    }
    state.counters["allocs/query"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SphereCastAllAmong2000)->Unit(benchmark::kNanosecond);

// The colliders within one unit of a point, at most ten.
void BM_OverlapSphereAmong2000(benchmark::State& state) {
    World w;
    for (int i = 0; i < 2000; ++i)
        w.Scatter(i, false);
    w.engine.physics.Step(kStep);
    std::vector<Vector3> points;
    for (int i = 0; i < 1024; ++i)
        points.push_back(w.RandomPoint());
    engine::Collider* found[10];
    std::size_t next = 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.engine.physics.OverlapSphere(points[next], 1.0f, found));
        next = (next + 1) % points.size();
    }
    state.counters["allocs/query"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphereAmong2000)->Unit(benchmark::kNanosecond);

// One fixed step of 500 colliders, state.range(0) of them triggers on kinematic bodies that
// wander every step (tools, cable ends), the rest static; the moving ones are moved by code
// before each step, as game code would. Budget: 50 us per step with up to 100 moving; all 500
// moving is the worst case, where the pair search and tree upkeep grow with every mover.
void BM_TriggerStep500(benchmark::State& state) {
    World w;
    const int moving = static_cast<int>(state.range(0));
    std::vector<engine::Transform*> movers;
    std::vector<Vector3> velocities;
    for (int i = 0; i < 500; ++i) {
        engine::GameObject& go = w.Scatter(i, i < moving || i % 4 == 0);
        if (i < moving) {
            go.AddComponent<engine::Rigidbody>().isKinematic = true;
            movers.push_back(&go.transform());
            velocities.push_back({w.Uniform(-1, 1), w.Uniform(-1, 1), w.Uniform(-1, 1)});
        }
    }
    auto move = [&] {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            Vector3 p = movers[i]->position() + velocities[i] * kStep;
            for (int k = 0; k < 3; ++k) {
                const float lo = k == 1 ? 0.0f : -20.0f;
                if (p[k] < lo || p[k] > 20)
                    velocities[i][k] = -velocities[i][k];
            }
            movers[i]->SetPosition(p);
        }
    };
    for (int i = 0; i < 200; ++i) {  // the contact list reaches its working size
        move();
        w.engine.physics.Step(kStep);
    }
    const long long before = AllocationCount();
    long long contacts = 0;
    for (auto _ : state) {
        move();
        w.engine.physics.Step(kStep);
        contacts += w.engine.physics.contactCount();
    }
    const long long allocs = AllocationCount() - before;  // before the counters allocate
    state.counters["contacts"] =
        static_cast<double>(contacts) / static_cast<double>(state.iterations());
    state.counters["allocs/step"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TriggerStep500)->Arg(0)->Arg(50)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// Dropped covers and fuses: state.range(0) dynamic boxes falling onto a floor and settling;
// every four seconds of game time they are lifted back up to fall again.
void BM_FallingBodiesStep(benchmark::State& state) {
    World w;
    auto& floor = w.scene->CreateGameObject("floor").AddComponent<engine::BoxCollider>();
    floor.size = Vector3(60, 1, 60);
    floor.center = Vector3(0, -0.5f, 0);
    std::vector<engine::Transform*> boxes;
    std::vector<Vector3> starts;
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject& go = w.scene->CreateGameObject("box");
        starts.push_back({w.Uniform(-25, 25), w.Uniform(1, 6), w.Uniform(-25, 25)});
        go.transform().SetPosition(starts.back());
        go.AddComponent<engine::BoxCollider>().size = Vector3(0.3f, 0.1f, 0.5f);
        go.AddComponent<engine::Rigidbody>();
        boxes.push_back(&go.transform());
    }
    for (int i = 0; i < 400; ++i)
        w.engine.physics.Step(kStep);
    const long long before = AllocationCount();
    int step = 0;
    for (auto _ : state) {
        if (++step % 200 == 0) {
            for (std::size_t i = 0; i < boxes.size(); ++i)
                boxes[i]->SetPosition(starts[i]);
        }
        w.engine.physics.Step(kStep);
    }
    state.counters["allocs/step"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FallingBodiesStep)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
