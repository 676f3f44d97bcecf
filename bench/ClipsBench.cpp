/*
 * Times the composing of the game's audio clips: the full set, two music pieces separately, and
 * the effect groups without the music builders. Setup is nil, so each loop body is the whole
 * measurement. Results go out of scope inside the loop, which puts their destruction in the
 * measured time too.
 */
#include <benchmark/benchmark.h>

#include "content/audio/ClipSets.h"
#include "content/audio/GameClips.h"
#include "content/audio/MusicClips.h"

namespace {

// Every clip of the game, composed as at start-up: the whole cost the first scene build pays.
void BM_BuildGameClips(benchmark::State& state) {
    for (auto _ : state) {
        content::GameClips clips = content::BuildGameClips();
        benchmark::DoNotOptimize(clips.gameMusic.get());
    }
}
BENCHMARK(BM_BuildGameClips)->Unit(benchmark::kMillisecond);

void BM_BuildGameMusic(benchmark::State& state) {
    // The returned owner is a temporary that lives until the end of this statement, so the pointer
    // is still valid when it is handed over.
    for (auto _ : state)
        benchmark::DoNotOptimize(content::BuildGameMusic().get());
}
BENCHMARK(BM_BuildGameMusic)->Unit(benchmark::kMillisecond);

void BM_BuildGetawayMusic(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(content::BuildGetawayMusic().get());
}
BENCHMARK(BM_BuildGetawayMusic)->Unit(benchmark::kMillisecond);

// The interface and feedback effects together.
void BM_BuildEffectClips(benchmark::State& state) {
    for (auto _ : state) {
        // A new set per iteration, filled in turn by the four builders, so none finds clips left
        // by the previous round.
        content::GameClips clips;
        content::BuildInterfaceClips(clips);
        content::BuildHeistClips(clips);
        content::BuildPuzzleClips(clips);
        content::BuildVehicleClips(clips);
        benchmark::DoNotOptimize(clips.tap.get());
    }
}
BENCHMARK(BM_BuildEffectClips)->Unit(benchmark::kMillisecond);

}  // namespace
