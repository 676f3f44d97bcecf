/*
 * Times a single publish on the static event bus against different kinds and numbers of
 * subscribers. Each benchmark calls Init, subscribes its handlers, publishes in the timed loop and
 * ends with Dispose. The handlers do next to nothing, so the time is mostly that of the bus.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "game/core/GameEvents.h"

using game::GameEvents;

namespace {

struct Listener : engine::Object {
    long calls = 0;
    void OnReset() { ++calls; }
    // Reading the field makes the handler depend on the record's contents: a win adds 1, a loss 2.
    void OnGameOver(const GameEvents::GameOver& msg) { calls += msg.win ? 1 : 2; }
};

// Field-less record to `state.range(0)` method subscribers, the common case on the bus.
void BM_PublishSignalToMethods(benchmark::State& state) {
    GameEvents::Init();
    // The bus is given raw pointers, so each listener has its own heap block, whose address stays
    // put when the vector grows.
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        listeners.push_back(std::make_unique<Listener>());
        GameEvents::Receive<GameEvents::Reset>()
            ->Subscribe(listeners.back().get(), &Listener::OnReset)
            .Release();
    }
    for (auto _ : state)
        GameEvents::Publish(GameEvents::Reset{});
    benchmark::DoNotOptimize(listeners.front()->calls);
    // Dispose comes while the listeners are still alive; they are destroyed only when the function
    // returns.
    GameEvents::Dispose();
}
// The two sizes separate fixed from per-subscriber cost: if 1 takes 20 ns and 8 take 90 ns, each
// further subscriber costs about 10 ns.
BENCHMARK(BM_PublishSignalToMethods)->Arg(1)->Arg(8);

void BM_PublishRecordToMethods(benchmark::State& state) {
    GameEvents::Init();
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        listeners.push_back(std::make_unique<Listener>());
        GameEvents::Receive<GameEvents::GameOver>()
            ->Subscribe(listeners.back().get(), &Listener::OnGameOver)
            .Release();
    }
    for (auto _ : state)
        GameEvents::Publish(GameEvents::GameOver{true});
    benchmark::DoNotOptimize(listeners.front()->calls);
    GameEvents::Dispose();
}
BENCHMARK(BM_PublishRecordToMethods)->Arg(1)->Arg(8);

void BM_PublishSignalToClosures(benchmark::State& state) {
    GameEvents::Init();
    // The closures hold a reference to this local, so it has to outlive the last publish.
    long calls = 0;
    for (int i = 0; i < state.range(0); ++i)
        GameEvents::Receive<GameEvents::Reset>()->Subscribe([&calls] { ++calls; }).Release();
    for (auto _ : state)
        GameEvents::Publish(GameEvents::Reset{});
    benchmark::DoNotOptimize(calls);
    GameEvents::Dispose();
}
BENCHMARK(BM_PublishSignalToClosures)->Arg(1)->Arg(8);

// Gives the floor for the other results: the cost of a publish that reaches nobody.
void BM_PublishWithoutSubscribers(benchmark::State& state) {
    GameEvents::Init();
    for (auto _ : state)
        GameEvents::Publish(GameEvents::Reset{});
    GameEvents::Dispose();
}
BENCHMARK(BM_PublishWithoutSubscribers);

}  // namespace
