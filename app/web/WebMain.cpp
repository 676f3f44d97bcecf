// The game in a browser page: the same content and game as the desktop program, on the page's
// canvas, its frames driven by the browser's animation frames. Page options come from the
// address: ?autoplay=N plays N missions with the autoplay player (its lines on the console),
// &seed=S fixes the random seed, &mistakes=1 gets the hotwiring wrong first.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AnalyticsFile.h"
#include "app/web/WebDevice.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "content/screens/SaveNotice.h"
#include "content/services/LocalServices.h"
#include "engine/base/Format.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/platform/web/WebStorage.h"
#include "engine/prefs/FilePrefs.h"
#include "engine/prefs/NotifyingPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/core/PrefKeys.h"
#include "game/meta/MissionBriefCarOptionView.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/MissionBriefView.h"
#include "game/services/GDPR.h"
#include "game/util/ResolutionManager.h"
#include "tools/autoplay/AutoplayRun.h"
#include "tools/autoplay/Finger.h"

// clang-format off
EM_JS(void, joyride_console, (int level, const char* text), {
    const line = UTF8ToString(text);
    if (level >= 3) console.error(line);
    else if (level == 2) console.warn(line);
    else console.log(line);
});

// The address's query string ("?a=1&b=2"), for the page options.
EM_JS(char*, joyride_query, (), {
    return allocateUTF8(location.search || "");
});
// clang-format on

namespace {

constexpr const char* kContentDir = "/content/data";
constexpr const char* kFontDir = "/fonts";
constexpr const char* kSaveDir = "/data";
// Autoplay frames run back to back within one animation frame for this long, so a test plays
// quickly without the tab ever going unresponsive.
constexpr double kAutoplayBudgetMs = 100;
constexpr float kAutoplayDelta = 1.0f / 60;

struct PageOptions {
    int autoplay = 0;
    std::uint64_t seed = 0;
    bool mistakes = false;
};

bool ParseNumber(std::string_view text, long long max, long long& out) {
    if (text.empty() || text.size() > 18)
        return false;
    long long v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > max)
        return false;
    out = v;
    return true;
}

// Unknown or malformed options are said on the console and left out; the game runs without them.
PageOptions ParsePageOptions(std::string_view query, std::vector<std::string>& warnings) {
    PageOptions o;
    if (!query.empty() && query.front() == '?')
        query.remove_prefix(1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (item.empty())
            continue;
        const std::size_t eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
        long long n = 0;
        if (key == "autoplay" && ParseNumber(value, 1000, n) && n >= 1)
            o.autoplay = static_cast<int>(n);
        else if (key == "seed" && ParseNumber(value, 999'999'999'999'999'999LL, n))
            o.seed = static_cast<std::uint64_t>(n);
        else if (key == "mistakes" && (value == "0" || value == "1"))
            o.mistakes = value == "1";
        else
            warnings.push_back(
                engine::Format("page option \"{}\" ignored: expected "
                               "autoplay=1..1000, seed=NUMBER or mistakes=0|1",
                               std::string(item)));
    }
    return o;
}

// The page's analytics: each event's line on the console, where a browser keeps only so much,
// rather than in the page's storage, which would grow with every visit.
class ConsoleAnalytics : public game::AnalyticsService {
public:
    explicit ConsoleAnalytics(const engine::Time& time) : time_(time) {}
    void Send(const std::string& eventName, const game::AnalyticsParams& params) override {
        const std::string line = "analytics: " + app::AnalyticsLine(eventName, params, time_);
        joyride_console(1, line.c_str());
    }

private:
    const engine::Time& time_;
};

// A fault that stops the page: on the console and in the page's message line.
void ShowFatal(const std::string& what) {
    const std::string line = "joyride: " + what;
    joyride_console(3, line.c_str());
    EM_ASM(
        {
            const el = document.getElementById("status");
            if (el) {
                el.textContent = UTF8ToString($0);
                el.hidden = false;
            }
        },
        line.c_str());
}

class WebGame {
public:
    explicit WebGame(const std::string& query)
        : options_(ParsePageOptions(query, warnings_)), engine_(EngineOptions(options_.seed)) {
        engine_.log.AddSink([](engine::Log::Level level, std::string_view line) {
            if (level == engine::Log::Level::Debug)
                return;
            const std::string text(line);
            joyride_console(static_cast<int>(level), text.c_str());
        });
        for (const std::string& w : warnings_)
            engine_.log.Warning(w);
        // The browser reads the saved files back while the page sets itself up (Boot); the
        // game starts once both are done, whichever finishes last.
        storage_.Open([this](bool) {
            storageRead_ = true;
            if (booted_)
                Start();
        });
    }

    // The content and the page's platform. A broken asset stops the page here, before the
    // saved game is opened.
    void Boot() {
        content::Install(engine_, content_, kContentDir);
        device_ = app::QueryWebDevice();
        app::ApplyWebDevice(engine_, device_);
        engine::WebPlatform::Options po;
        // Autoplay runs as fast as the page allows; otherwise the device's frame-rate target.
        po.targetFrameRate = options_.autoplay > 0 ? 0 : device_.targetFrameRate;
        po.playArea = game::ResolutionManager::kPlayAreaLimits;
        platform_ =
            std::make_unique<engine::WebPlatform>(engine_, po, [](const engine::GlFunctions& gl) {
                engine::GlRenderer::Options ro;
                ro.fontFolder = kFontDir;
                return std::make_unique<engine::GlRenderer>(gl, ro);
            });
        booted_ = true;
        if (storageRead_)
            Start();
    }

    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    void Frame() {
        const double now = emscripten_get_now();
        if (!platform_->FrameDue(now))
            return;
        platform_->PumpEvents(engine_);
        if (!started_) {
            platform_->Present(engine_);  // the background colour until the saves are read
            return;
        }
        if (autoplay_) {
            RunAutoplayFrames(now);
        } else {
            engine_.Step(platform_->FrameDelta());
        }
        platform_->Present(engine_);
        if (!splashMarked_) {
            splashMarked_ = true;
            EM_ASM(performance.mark("joyride-splash"));
        }
        MarkInteractive();
        RecordFrame(now, emscripten_get_now() - now);
    }

    // The last frames run, oldest first, as (work, interval) pairs in milliseconds: the time
    // the page spent on the frame and the time since the frame before.
    long long framesRun() const { return recorded_; }
    int FrameCount() const { return static_cast<int>(std::min<long long>(recorded_, kFrameRing)); }
    int FrameTimes(double* out, int max) const {
        const int n = std::min(FrameCount(), max);
        for (int i = 0; i < n; ++i) {
            const FrameTime& f =
                frames_[static_cast<std::size_t>((recorded_ - n + i) % kFrameRing)];
            out[2 * i] = f.work;
            out[2 * i + 1] = f.interval;
        }
        return n;
    }

    engine::Engine& engine() { return engine_; }
    // The centre of the brief's take-the-job button in CSS pixels from the canvas's top-left
    // while a tap would reach it; false otherwise.
    bool TakeJobPoint(double& x, double& y) {
        const auto* brief = engine_.scenes.FindObjectOfType<game::MissionBriefController>();
        if (!brief || !brief->view || !brief->view->car || !brief->view->car->takeCar)
            return false;
        return CssTapPoint(*brief->view->car->takeCar, x, y);
    }

    // The consent dialog as a tap would find it: 0 while it is not open; 1 with the centre of
    // its first panel's accept button in CSS pixels while a tap would reach it; 2 while it is open
    // and that button takes no tap (its loading image, another panel).
    int ConsentPoint(double& x, double& y) {
        auto* dialog = engine_.scenes.FindObjectOfType<game::GDPR>();
        if (!dialog || !dialog->IsOpen())
            return 0;
        if (!dialog->makeBetterPanel || !dialog->makeBetterPanel->activeInHierarchy() ||
            !dialog->awesomeButtonOne || !CssTapPoint(*dialog->awesomeButtonOne, x, y))
            return 2;
        return 1;
    }

private:
    bool CssTapPoint(engine::Selectable& control, double& x, double& y) {
        engine::ScriptedTouches unused;
        const tools::Finger finger(engine_, unused);
        const auto point = finger.TapPointOf(control);
        if (!point)
            return false;
        const double ratio = emscripten_get_device_pixel_ratio();
        const engine::PlayArea& area = platform_->playArea();
        x = (area.x + point->x) / ratio;
        y = (platform_->drawableHeight() - area.y - point->y) / ratio;
        return true;
    }

    static engine::Engine::Options EngineOptions(std::uint64_t seed) {
        engine::Engine::Options o;
        o.seed = seed;
        o.consoleLog = false;  // the browser's console instead, by level
        return o;
    }

    // Once the saved files are read back: the local services' files first (a broken one stops
    // the page before the saved game is opened), then the save, then the start-up scene.
    void Start() {
        try {
            analytics_ = std::make_unique<ConsoleAnalytics>(engine_.time);
            services_ = std::make_unique<content::LocalServices>(engine_, kContentDir, kSaveDir,
                                                                 *analytics_);
            services_->SetAfterWrite([this] { storage_.Sync(); });
            auto file = std::make_unique<engine::FilePrefs>(kSaveDir, engine_.log);
            const engine::FilePrefs& saved = *file;
            engine_.SetPrefs(std::make_unique<engine::NotifyingPrefs>(std::move(file),
                                                                      [this] { storage_.Sync(); }));
            engine_.scenes.LoadSceneImmediate(content::kStartupScene);
            content::BuildSaveNotice(engine_, saved);
            services_->Attach();
        } catch (const std::exception& e) {
            ShowFatal(e.what());
            return;
        }
        engine_.log.Info(
            engine::Format("save read: mission {}, {} missions won",
                           game::ReadPref(engine_.prefs(), game::PrefKeys::CurrentLvl),
                           game::ReadPref(engine_.prefs(), game::PrefKeys::LevelsComplete)));
        if (options_.autoplay > 0) {
            tools::AutoplayRun::Options run;
            run.missions = options_.autoplay;
            run.mistakes = options_.mistakes;
            autoplay_ = std::make_unique<tools::AutoplayRun>(engine_, *platform_, run);
        }
        started_ = true;
    }

    void RunAutoplayFrames(double startMs) {
        do {
            engine_.Step(kAutoplayDelta);
            const tools::AutoplayRun::Status status = autoplay_->AfterFrame(std::cout, std::cerr);
            if (status != tools::AutoplayRun::Status::Playing) {
                std::cout << (status == tools::AutoplayRun::Status::Finished ? "autoplay: finished"
                                                                             : "autoplay: stopped")
                          << std::endl;
                autoplay_.reset();
                return;
            }
        } while (emscripten_get_now() - startMs < kAutoplayBudgetMs);
    }

    void RecordFrame(double now, double work) {
        if (lastFrameAt_ > 0) {
            frames_[static_cast<std::size_t>(recorded_ % kFrameRing)] = {work, now - lastFrameAt_};
            ++recorded_;
        }
        lastFrameAt_ = now;
    }

    // A performance mark with the game's clock (unscaled seconds) in its detail: how much of
    // the wait so far the game itself counted.
    void Mark(const char* name) {
        EM_ASM({ performance.mark(UTF8ToString($0), {detail : {gameSeconds : $1}}); }, name,
               static_cast<double>(engine_.time.unscaledTime()));
    }

    // Performance marks when the consent dialog's accept button and the brief's take-the-job
    // button first take a tap: the first screens a player can act on.
    void MarkInteractive() {
        double x = 0;
        double y = 0;
        if (!consentMarked_ && ConsentPoint(x, y) == 1) {
            consentMarked_ = true;
            Mark("joyride-consent");
        }
        if (!takeJobMarked_ && TakeJobPoint(x, y)) {
            takeJobMarked_ = true;
            Mark("joyride-take-job");
        }
    }

    std::vector<std::string> warnings_;
    PageOptions options_;
    engine::Engine engine_;
    content::GameContent content_;
    app::WebDevice device_;
    engine::WebStorage storage_{kSaveDir, engine_.log};
    std::unique_ptr<engine::WebPlatform> platform_;
    std::unique_ptr<ConsoleAnalytics> analytics_;
    // After the analytics it sends to; it detaches itself from the front when it goes.
    std::unique_ptr<content::LocalServices> services_;
    std::unique_ptr<tools::AutoplayRun> autoplay_;
    bool storageRead_ = false;
    bool booted_ = false;
    bool started_ = false;
    bool splashMarked_ = false;  // the first frame the game drew (the start-up screen)
    bool consentMarked_ = false;
    bool takeJobMarked_ = false;
    struct FrameTime {
        double work = 0;
        double interval = 0;
    };
    static constexpr long long kFrameRing = 256;
    std::array<FrameTime, kFrameRing> frames_{};
    long long recorded_ = 0;
    double lastFrameAt_ = 0;
};

void RunFrame(void* game) {
    static_cast<WebGame*>(game)->Frame();
}

}  // namespace

extern "C" {

// For the page's tests: the saved integer `key` as the game reads it (`fallback` when unset).
EMSCRIPTEN_KEEPALIVE int joyride_web_pref_int(void* game, const char* key, int fallback) {
    return static_cast<WebGame*>(game)->engine().prefs().GetInt(key, fallback);
}

// For the page's tests: where to tap the brief's take-the-job button, into out[0..1] (CSS
// pixels); 0 while it takes no tap.
EMSCRIPTEN_KEEPALIVE int joyride_web_take_job_point(void* game, double* out) {
    return static_cast<WebGame*>(game)->TakeJobPoint(out[0], out[1]) ? 1 : 0;
}

// For the page's tests: the consent dialog's state and where to tap to accept, into out[0..1]
// (CSS pixels); see WebGame::ConsentPoint.
EMSCRIPTEN_KEEPALIVE int joyride_web_consent_point(void* game, double* out) {
    return static_cast<WebGame*>(game)->ConsentPoint(out[0], out[1]);
}

// For the page's tests: how many frame times joyride_web_frame_times can give.
EMSCRIPTEN_KEEPALIVE int joyride_web_frame_count(void* game) {
    return static_cast<WebGame*>(game)->FrameCount();
}

// For the page's tests: how many frames the page has run.
EMSCRIPTEN_KEEPALIVE double joyride_web_frames_run(void* game) {
    return static_cast<double>(static_cast<WebGame*>(game)->framesRun());
}

// For the page's tests: the last `max` frames' (work, interval) milliseconds into `out`.
EMSCRIPTEN_KEEPALIVE int joyride_web_frame_times(void* game, double* out, int max) {
    return static_cast<WebGame*>(game)->FrameTimes(out, max);
}

}  // extern "C"

int main() {
    char* query = joyride_query();
    const std::string text = query ? query : "";
    std::free(query);
    try {
        // Lives as long as the page: the browser calls its frames after main returns. It is
        // kept even when it fails to boot, as the storage's read-back may still call it.
        auto* game = new WebGame(text);
        game->Boot();
        EM_ASM({ Module.joyrideGame = $0; }, game);
        emscripten_set_main_loop_arg(&RunFrame, game, 0, 0);
    } catch (const std::exception& e) {
        ShowFatal(e.what());
        return 1;
    }
    return 0;
}
