// The game as a player meets it, each run in a fresh process: from launch to the first brief a
// tap would reach (the longest frame and the 99th percentile), and the resident memory of a
// whole mission above what a bare SDL window with a GL context takes on the same machine.
//
// Each run re-starts this program with JOYRIDE_BENCH_CHILD set, which registers only the child
// benchmark below: clips, shader programs and glyphs are then made as cold as on a real launch.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "AllocationCounter.h"
#include "content/GameContent.h"
#include "content/QualityLevels.h"
#include "content/scenes/Scenes.h"
#include "content/services/LocalServices.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/prefs/FilePrefs.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/meta/MissionBriefCarOptionView.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/MissionBriefView.h"
#include "tools/autoplay/AutoplayRun.h"
#include "tools/autoplay/Autoplayer.h"
#include "tools/autoplay/Finger.h"

extern char** environ;

namespace {

constexpr const char* kChildEnv = "JOYRIDE_BENCH_CHILD";
constexpr float kDt = 1.0f / 60;
constexpr int kRuns = 5;

// CPU time of the calling thread, in milliseconds: what the frame loop's own work costs,
// apart from waiting for the rasterizer's threads and for a busy machine's cores.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

long ResidentKb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct NullAnalytics : game::AnalyticsService {
    void Send(const std::string&, const game::AnalyticsParams&) override {}
};

// True once a tap would reach the brief's button (the car's, or the VIP offer's).
bool BriefInteractive(engine::Engine& engine, const tools::Finger& finger) {
    const auto* brief = engine.scenes.FindObjectOfType<game::MissionBriefController>();
    if (!brief || !brief->view || !brief->view->car || !brief->view->car->takeCar)
        return false;
    return finger.TapPointOf(*brief->view->car->takeCar).has_value();
}

// One launch as main() makes it, on the offscreen driver at 540×960 with a fresh data folder,
// played by the autoplay player. Writes one line per frame, "ms resident_kb allocations cpu_ms"
// (cpu_ms: the main thread's own CPU time in the frame), then
// "brief FRAME" (the first frame a tap would reach the brief) and "end".
void ChildRun(const std::string& out, bool wholeMission) {
    std::ofstream file(out);
    char folder[] = "/tmp/joyride-launch-XXXXXX";
    if (!mkdtemp(folder))
        return;
    const std::string dataDir = folder;
    const std::string contentDir = content::DefaultDataDir();
    {
        engine::Engine engine{engine::Engine::Options{}};
        content::GameContent data;
        content::Install(engine, data, contentDir);
        engine.render.quality.SetQualityLevel(content::kDesktopQualityLevel);
        NullAnalytics analytics;
        content::LocalServices services(engine, contentDir, dataDir, analytics);
        engine.SetPrefs(std::make_unique<engine::FilePrefs>(dataDir, engine.log));
        engine::SdlPlatform::Options o = engine::SdlPlatform::Options::Offscreen(540, 960);
        o.fixedDelta = kDt;
        engine::SdlPlatform window(engine, o);
        window.SetRenderer(std::make_unique<engine::GlRenderer>(window.gl()));
        engine.scenes.LoadSceneImmediate(content::kStartupScene);
        services.Attach();

        tools::AutoplayRun::Options run;
        run.missions = 1;
        tools::AutoplayRun player(engine, window, run);
        engine::ScriptedTouches unused;
        const tools::Finger looker(engine, unused);
        std::ostringstream lines;
        long long brief = -1;
        for (long long frame = 0; frame < 60LL * 60 * 4; ++frame) {
            const long long allocations = AllocationCount();
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuMs();
            if (!window.PumpEvents(engine))
                break;
            engine.Step(window.FrameDelta());
            window.Present(engine);
            window.gl().Finish();  // the frame is really drawn, not just queued
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            file << ms << ' ' << ResidentKb() << ' ' << (AllocationCount() - allocations) << ' '
                 << (ThreadCpuMs() - cpuStart) << '\n';
            if (brief < 0 && BriefInteractive(engine, looker)) {
                brief = frame;
                file << "brief " << frame << '\n';
                if (!wholeMission)
                    break;
            }
            if (player.AfterFrame(lines, lines) != tools::AutoplayRun::Status::Playing)
                break;
        }
    }
    file << "end\n";
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void BM_Child(benchmark::State& state, std::string spec) {
    for (auto _ : state) {
        const auto colon = spec.find(':');
        ChildRun(spec.substr(colon + 1), spec.substr(0, colon) == "mission");
    }
}

// Registered only in a child run, so the child does nothing else.
const bool kChildRegistered = [] {
    if (const char* spec = std::getenv(kChildEnv))
        benchmark::RegisterBenchmark("BM_Child", BM_Child, std::string(spec))->Iterations(1);
    return true;
}();

// Runs `argv` with stdout and stderr to /dev/null (and `env` added); its exit status.
int RunQuiet(std::vector<std::string> args, const std::string& env) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, kChildEnv, std::strlen(kChildEnv)) != 0)
            envStrings.emplace_back(*e);
    }
    if (!env.empty())
        envStrings.push_back(env);
    std::vector<char*> envp;
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Frame {
    double ms = 0;
    long residentKb = 0;
    long long allocations = 0;
    double cpuMs = 0;
};

struct ChildResult {
    std::vector<Frame> frames;
    long long brief = -1;
    bool ended = false;
};

ChildResult RunChild(const char* mode) {
    char name[] = "/tmp/joyride-launch-frames-XXXXXX";
    const int fd = mkstemp(name);
    ChildResult result;
    if (fd < 0)
        return result;
    close(fd);
    RunQuiet({"/proc/self/exe", "--benchmark_filter=^BM_Child/"},
             std::string(kChildEnv) + "=" + mode + ":" + name);
    std::ifstream in(name);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("brief ", 0) == 0) {
            result.brief = std::stoll(line.substr(6));
        } else if (line == "end") {
            result.ended = true;
        } else {
            Frame f;
            std::istringstream(line) >> f.ms >> f.residentKb >> f.allocations >> f.cpuMs;
            result.frames.push_back(f);
        }
    }
    std::remove(name);
    return result;
}

double LoadAverage() {
    double one = 0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &one) != 1)
            one = 0;
        std::fclose(f);
    }
    return one;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Five launches to the first brief a tap would reach: the median of each run's longest frame,
// the median of each run's 99th percentile, the worst of the longest frames, and the median of
// each run's longest main-thread CPU time in one frame.
void BM_LaunchToBrief(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> longest, p99, frames, longestCpu;
        std::vector<double> loads;
        for (int run = 0; run < kRuns; ++run) {
            loads.push_back(LoadAverage());
            const ChildResult r = RunChild("brief");
            if (r.brief < 0 || !r.ended) {
                state.SkipWithError("a run did not reach an interactive brief");
                return;
            }
            std::vector<double> ms;
            double cpu = 0;
            for (const Frame& f : r.frames) {
                ms.push_back(f.ms);
                cpu = std::max(cpu, f.cpuMs);
            }
            longestCpu.push_back(cpu);
            std::sort(ms.begin(), ms.end());
            longest.push_back(ms.back());
            p99.push_back(ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]);
            frames.push_back(static_cast<double>(ms.size()));
        }
        state.counters["longest_ms"] = Median(longest);
        state.counters["longest_worst_ms"] = *std::max_element(longest.begin(), longest.end());
        state.counters["p99_ms"] = Median(p99);
        // The longest frame's work on the main thread alone (compiling, building, uploading):
        // much less at the mercy of a busy machine than the wall-clock figures.
        state.counters["longest_cpu_ms"] = Median(longestCpu);
        state.counters["frames"] = Median(frames);
        state.counters["loadavg"] = Median(loads);
    }
}
BENCHMARK(BM_LaunchToBrief)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak resident memory of the bare SDL window with its GL context (bench/floor), in kB;
// with `draw`, of the same window drawing with one trivial program.
long FloorKb(bool draw = false) {
    char name[] = "/tmp/joyride-gl-floor-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return 0;
    close(fd);
    std::vector<std::string> args{JOYRIDE_GL_FLOOR, name};
    if (draw)
        args.emplace_back("--draw");
    RunQuiet(args, "");
    long kb = 0;
    std::ifstream(name) >> kb;
    std::remove(name);
    return kb;
}

// One launch played through its first mission, beside the bare window: resident memory above
// the bare window's at the first frame, after 300 frames, and the most at any frame; and the
// frame loop's allocations per frame from the brief on, and the share of frames that allocate.
void BM_MissionMemory(benchmark::State& state) {
    for (auto _ : state) {
        const long floorKb = FloorKb();
        const long drawingKb = FloorKb(true);
        const ChildResult r = RunChild("mission");
        if (floorKb <= 0 || r.frames.size() < 900 || !r.ended) {
            state.SkipWithError("the bare window or the mission did not run");
            return;
        }
        long most = 0;
        for (const Frame& f : r.frames)
            most = std::max(most, f.residentKb);
        const auto mb = [&](long kb) { return static_cast<double>(kb - floorKb) / 1024.0; };
        state.counters["floor_mb"] = static_cast<double>(floorKb) / 1024.0;
        // What the first program alone costs above the bare window, and the game's most above
        // that: the share of the game's memory its own drawing could change.
        state.counters["one_program_mb"] = static_cast<double>(drawingKb - floorKb) / 1024.0;
        state.counters["most_above_one_program_mb"] =
            static_cast<double>(most - drawingKb) / 1024.0;
        state.counters["first_frame_mb"] = mb(r.frames.front().residentKb);
        state.counters["frame300_mb"] = mb(r.frames[299].residentKb);
        state.counters["most_mb"] = mb(most);
        state.counters["last_mb"] = mb(r.frames.back().residentKb);
        // From the brief on: the mission's own frames.
        long long allocations = 0, allocating = 0;
        const auto from = static_cast<std::size_t>(std::max(r.brief, 0LL));
        for (std::size_t i = from; i < r.frames.size(); ++i) {
            allocations += r.frames[i].allocations;
            allocating += r.frames[i].allocations > 0 ? 1 : 0;
        }
        const auto missionFrames = static_cast<double>(r.frames.size() - from);
        state.counters["allocs/frame"] = static_cast<double>(allocations) / missionFrames;
        state.counters["allocating_frames"] = static_cast<double>(allocating) / missionFrames;
        state.counters["frames"] = static_cast<double>(r.frames.size());
        state.counters["loadavg"] = LoadAverage();
    }
}
BENCHMARK(BM_MissionMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
