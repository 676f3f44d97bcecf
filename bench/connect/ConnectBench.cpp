// Publish/subscribe side by side: a plain vector of std::function (the floor), Boost.Signals2,
// the engine's Signal and the bus's broker built on it (./run bench connect). Prints each case's
// time as a ratio of the floor's after the run, and the heap allocations per iteration of every
// case.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/signals2.hpp>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "engine/base/Connection.h"
#include "engine/scene/Signal.h"
#include "game/core/MessageBroker.h"

namespace {

// Handlers add only value, which is 1, so a benchmark's sum equals its deliveries: 8 subscribers
// and 100 publishes give 800.
struct Record {
    int value = 1;
    float weight = 0.5f;
};
// Never published here; it makes Broker a broker of two message types, with Record the second.
struct Other {};

using Floor = std::vector<std::function<void(const Record&)>>;
using Boost = boost::signals2::signal<void(const Record&)>;
using Broker = game::MessageBroker<Other, Record>;

// Subscribers in each round of the subscribe cases. The handle and floor lists reserve this many,
// so they do not grow while being timed.
constexpr int kGroup = 8;

// Takes the AllocationCount() read just before the timed loop and must be called right after it,
// or setup and teardown are counted too. kAvgIterations divides the total: 800 allocations over
// 100 iterations show as 8.
void CountAllocations(benchmark::State& state, long long before) {
    const auto allocations = static_cast<double>(AllocationCount() - before);
    state.counters["allocs/iter"] =
        benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}

// One handler per subscriber, capturing one pointer as most of the game's do.
auto Handler(long* sum) {
    // Only the pointer is captured, so sum must outlive the handler. Each benchmark declares sum
    // first, which destroys it last.
    return [sum](const Record& r) { *sum += r.value; };
}

// The baseline for the publish cases: a direct walk over the callbacks, with no connection handles
// or lookup by type.
void BM_PublishFloor(benchmark::State& state) {
    long sum = 0;
    Floor floor;
    for (int i = 0; i < state.range(0); ++i)
        floor.emplace_back(Handler(&sum));
    const Record record;
    const long long before = AllocationCount();
    for (auto _ : state) {
        for (auto& fn : floor)
            fn(record);
        // Makes the compiler assume that memory was read and written, so additions to sum cannot
        // be merged across iterations.
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
    benchmark::DoNotOptimize(sum);
}

// The connections returned by connect are dropped on purpose: a plain Boost connection does not
// disconnect when destroyed, so the handlers stay until the signal goes.
void BM_PublishBoost(benchmark::State& state) {
    long sum = 0;
    Boost signal;
    for (int i = 0; i < state.range(0); ++i)
        signal.connect(Handler(&sum));
    const Record record;
    const long long before = AllocationCount();
    for (auto _ : state) {
        signal(record);
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
    benchmark::DoNotOptimize(sum);
}

// The links are held until the loop is over and, being declared after the signal, are destroyed
// before it.
void BM_PublishSignal(benchmark::State& state) {
    long sum = 0;
    engine::Signal<const Record&> signal;
    std::vector<engine::Connection> links;
    for (int i = 0; i < state.range(0); ++i)
        links.push_back(signal.Connect(Handler(&sum)));
    const Record record;
    const long long before = AllocationCount();
    for (auto _ : state) {
        signal.Emit(record);
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
    benchmark::DoNotOptimize(sum);
}

// Same shape as BM_PublishSignal, but subscribers go through Receive<Record>() and Publish gets
// the message itself, so the difference between the two is the broker's own cost.
void BM_PublishBroker(benchmark::State& state) {
    long sum = 0;
    Broker broker;
    std::vector<engine::Connection> links;
    for (int i = 0; i < state.range(0); ++i)
        links.push_back(broker.Receive<Record>()->Subscribe(Handler(&sum)));
    const Record record;
    const long long before = AllocationCount();
    for (auto _ : state) {
        broker.Publish(record);
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
    benchmark::DoNotOptimize(sum);
}

// Subscribe kGroup handlers, publish once, unsubscribe them all: oldest first (range 0) or
// newest first (range 1). The floor's subscribe hands out an id and its unsubscribe erases the
// entry with that id, the least a list can do when subscribers leave in any order; the
// positional variant knows where each entry is, which no real list does once one has left.
void BM_SubscribeFloor(benchmark::State& state) {
    long sum = 0;
    std::vector<std::pair<std::uint64_t, std::function<void(const Record&)>>> floor;
    floor.reserve(kGroup);
    // Ids keep rising across iterations and are never reused, so an id matches at most one entry.
    std::uint64_t lastId = 0;
    std::uint64_t ids[kGroup];
    const Record record;
    const bool newestFirst = state.range(0) != 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kGroup; ++i) {
            floor.emplace_back(++lastId, Handler(&sum));
            ids[i] = lastId;
        }
        for (auto& entry : floor)
            entry.second(record);
        for (int i = 0; i < kGroup; ++i) {
            const std::uint64_t id = ids[newestFirst ? kGroup - 1 - i : i];
            // The search finds its entry because each id was added in this round and is removed
            // once; erasing end() would be undefined. Oldest first matches at the front but shifts
            // 7 + 6 + ... + 0 = 28 entries over the round, while newest first shifts none but
            // compares 8 + 7 + ... + 1 = 36 ids.
            floor.erase(std::find_if(floor.begin(), floor.end(),
                                     [id](const auto& entry) { return entry.first == id; }));
        }
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
    benchmark::DoNotOptimize(sum);
}

// Shows what the id search costs in BM_SubscribeFloor: the same removals without ids, by pop_back
// or by erasing the front.
void BM_SubscribePositional(benchmark::State& state) {
    long sum = 0;
    Floor floor;
    floor.reserve(kGroup);
    const Record record;
    const bool newestFirst = state.range(0) != 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kGroup; ++i)
            floor.emplace_back(Handler(&sum));
        for (auto& fn : floor)
            fn(record);
        for (int i = 0; i < kGroup; ++i) {
            if (newestFirst)
                floor.pop_back();
            else
                floor.erase(floor.begin());
        }
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
    benchmark::DoNotOptimize(sum);
}

void BM_SubscribeBoost(benchmark::State& state) {
    long sum = 0;
    Boost signal;
    // Scoped connections would disconnect on destruction anyway; the explicit calls below fix the
    // order, oldest or newest first.
    std::vector<boost::signals2::scoped_connection> links;
    links.reserve(kGroup);
    const Record record;
    const bool newestFirst = state.range(0) != 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kGroup; ++i)
            links.emplace_back(signal.connect(Handler(&sum)));
        signal(record);
        for (int i = 0; i < kGroup; ++i)
            links[static_cast<std::size_t>(newestFirst ? kGroup - 1 - i : i)].disconnect();
        links.clear();
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
    benchmark::DoNotOptimize(sum);
}

// The shared round for the engine's Signal and the broker. subscribe must return a Connection and
// publish sends one record; both are called only before this returns, so callers may capture
// locals by reference.
template <class Subscribe, class Publish>
void SubscribeOurs(benchmark::State& state, Subscribe subscribe, Publish publish) {
    std::vector<engine::Connection> links;
    links.reserve(kGroup);
    const bool newestFirst = state.range(0) != 0;
    const auto round = [&] {
        for (int i = 0; i < kGroup; ++i)
            links.push_back(subscribe());
        publish();
        for (int i = 0; i < kGroup; ++i)
            links[static_cast<std::size_t>(newestFirst ? kGroup - 1 - i : i)].Disconnect();
        // The handles must go before the next round, because Disconnect indexes from 0 and would
        // otherwise reach the old ones.
        links.clear();
    };
    round();  // grows the lists to their size
    const long long before = AllocationCount();
    for (auto _ : state) {
        round();
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
}

void BM_SubscribeSignal(benchmark::State& state) {
    long sum = 0;
    engine::Signal<const Record&> signal;
    const Record record;
    SubscribeOurs(
        state, [&] { return signal.Connect(Handler(&sum)); }, [&] { signal.Emit(record); });
    benchmark::DoNotOptimize(sum);
}

void BM_SubscribeBroker(benchmark::State& state) {
    long sum = 0;
    Broker broker;
    const Record record;
    SubscribeOurs(
        state, [&] { return broker.Receive<Record>()->Subscribe(Handler(&sum)); },
        [&] { broker.Publish(record); });
    benchmark::DoNotOptimize(sum);
}

// The argument is the number of subscribers for the publish cases and the removal order for the
// subscribe cases. RatioReporter pairs cases by name, so each needs a Floor case with the same
// prefix and argument, or it gets no ratio.
BENCHMARK(BM_PublishFloor)->Arg(1)->Arg(8);
BENCHMARK(BM_PublishBoost)->Arg(1)->Arg(8);
BENCHMARK(BM_PublishSignal)->Arg(1)->Arg(8);
BENCHMARK(BM_PublishBroker)->Arg(1)->Arg(8);
BENCHMARK(BM_SubscribeFloor)->Arg(0)->Arg(1);
BENCHMARK(BM_SubscribePositional)->Arg(0)->Arg(1);
BENCHMARK(BM_SubscribeBoost)->Arg(0)->Arg(1);
BENCHMARK(BM_SubscribeSignal)->Arg(0)->Arg(1);
BENCHMARK(BM_SubscribeBroker)->Arg(0)->Arg(1);

// Remembers each case's time per iteration so that the run ends with the ratios to the floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Stores the time under the run name, which carries no aggregate suffix, so a median lands
    // under the same key as a single run would. The base class still prints the usual table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // With repetitions, the median of each case; otherwise its one run.
            if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                times_[run.run_name.str()] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The ratios wait until here because a case and its floor may be reported in separate calls. A
    // case at 60 ns with a floor of 20 ns prints 3.00x.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nTime as a multiple of the floor (std::vector<std::function>):\n");
        for (const auto& [name, time] : times_) {
            // Floor cases yield an empty name and are skipped, as are cases whose floor was
            // filtered out or failed. The test for a time above zero guards the division.
            const std::string floorName = Floor(name);
            const auto floor = times_.find(floorName);
            if (floorName.empty() || floorName == name || floor == times_.end() ||
                floor->second <= 0)
                continue;
            std::printf("  %-28s %5.2fx\n", name.c_str(), time / floor->second);
        }
    }

private:
    // "BM_PublishSignal/8" -> "BM_PublishFloor/8".
    static std::string Floor(const std::string& name) {
        // Replaces the first kind found and keeps the rest, so the argument still matches:
        // "BM_SubscribePositional/1" becomes "BM_SubscribeFloor/1". A name without any of these
        // words gives an empty string.
        for (const char* kind : {"Boost", "Signal", "Broker", "Positional"}) {
            const auto at = name.find(kind);
            if (at != std::string::npos)
                return std::string(name).replace(at, std::string(kind).size(), "Floor");
        }
        return {};
    }

    // Keyed by full case name, argument included; being ordered, it prints the publish ratios
    // before the subscribe ones.
    std::map<std::string, double> times_;
};

}  // namespace

// Written out so that the run can be given RatioReporter. Initialize removes the flags the library
// knows from argv, and anything left over ends the program with 1 before a benchmark runs.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
