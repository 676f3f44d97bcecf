/*
 * Plays the game with random input and stops at the first broken rule. Each frame Run lets Act do
 * one thing to the input, steps and presents the engine, then has Check look at the scenes, time
 * scale, analytics log, save and controls. Act keeps one gesture going across frames, and both
 * halves share the state of the sponsor break: WatchBreak notes its start and end, CheckBreak
 * judges what it left behind. The random choices come from one seeded generator. Check's order
 * matters, because the footprint test uses the object count and the attempt start found by the
 * tests before it.
 */
#include "tools/monkey/Monkey.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/core/PrefKeys.h"
#include "game/meta/PauseController.h"
#include "game/services/SponsorBreak.h"
#include "tools/monkey/HeapInUse.h"

namespace tools {

namespace {

// Past this, the game is leaking objects or sequences, not playing.
constexpr int kMaxObjects = 60000;
// A limit on the total at any moment; the slacks below limit growth between attempts.
constexpr std::size_t kMaxSequences = 20000;
// Longer than any video: a time scale left at 0 past this was never restored.
constexpr float kLongestPause = 60;
// Longer than any sequence a tap starts (a video and the flights after it): a control shown on
// top and held by a lock for longer was never let go.
constexpr float kLongestHold = 30;
// A video's end restores the time scale at once; this leaves a few frames for it.
constexpr float kRestoreWithin = 0.25f;
// Attempt starts that make the baseline, and how far later starts may stand above it: the
// garage fills with what was won, but a leak grows without end.
constexpr std::size_t kBaselineStarts = 4;
constexpr int kObjectsSlack = 2000;
constexpr std::size_t kSequencesSlack = 200;
// 96 MiB: with a highest baseline of 300 MiB, a later start is reported above 396 MiB.
constexpr std::size_t kHeapSlack = std::size_t{96} << 20;
// No monkey earns this much from a fresh save: a balance beyond it wrapped.
constexpr long double kMostCash = 1e12L;
// Window shapes the monkey switches between: tall and 16:9 phones, a tablet, a desktop.
constexpr engine::Vector2 kSizes[] = {{540, 960}, {720, 1280}, {768, 1024}, {1280, 720}};

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

// The same seed gives the same row of random numbers, so a failing run's choices can be drawn
// again.
Monkey::Monkey(engine::Engine& engine, engine::Platform& platform, Options options)
    : engine_(engine),
      platform_(platform),
      options_(std::move(options)),
      rng_(options_.seed ^ 0x6d6f6e6b6579ULL),
      finger_(engine, script_) {}

// Stands in for closing the game and opening it again. The flag must be cleared, or Run would see
// the same quit on the next frame.
void Monkey::ComeBack(engine::Engine& engine) {
    engine.application.quitRequested = false;
    engine.prefs().Save();
    engine.scenes.LoadScene(game::PauseController::kGameSceneIndex);
}

// Calls fn for each loaded scene and then for the persistent one, which the scene count does not
// cover. The scenes are passed as const, so a check cannot change them by mistake.
template <class Fn>
void Monkey::ForEachScene(Fn&& fn) {
    for (int i = 0; i < engine_.scenes.sceneCount(); ++i)
        fn(std::as_const(engine_.scenes.GetSceneAt(i)));
    fn(std::as_const(engine_.scenes.persistentScene()));
}

float Monkey::Uniform(float a, float b) {
    return std::uniform_real_distribution<float>(a, b)(rng_);
}

// A whole number from 0 to n - 1; n must be at least 1. Below(3) == 0 is therefore a chance of one
// in three.
int Monkey::Below(int n) {
    return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng_));
}

void Monkey::ClockShift::BeforeInput(long long frame, float realDelta, engine::Input& input) {
    if (inner)
        inner->BeforeInput(frame, realDelta, input);
}

// Moves the clock answer by the offset and then hands it to the tap that was there before, so that
// one sees the shifted time. A live "1000" with an offset of 3600 becomes "4600"; other channels
// pass unchanged.
std::string Monkey::ClockShift::Answer(std::string_view channel, std::string live) {
    if (channel == "clock" && offset != 0) {
        long long seconds = 0;
        const auto [end, error] = std::from_chars(live.data(), live.data() + live.size(), seconds);
        // from_chars stops at the first character it cannot use, so both tests are needed to be
        // sure that the whole text was a number.
        if (error == std::errc() && end == live.data() + live.size())
            live = std::to_string(seconds + offset);
    }
    return inner ? inner->Answer(channel, std::move(live)) : live;
}

// Returns 0 when the time ran out or the platform ended the loop, and 1 when a rule was broken;
// the summary is printed only for 0.
int Monkey::Run(std::ostream& out, std::ostream& err) {
    engine_.SetScript(&script_);
    // The tap already installed is kept inside the clock shift, so it goes on working during the
    // run.
    clock_.inner = engine_.frameTap();
    engine_.SetFrameTap(&clock_);
    int result = 0;
    while (engine_.time.time() < options_.seconds) {
        if (!platform_.PumpEvents(engine_))
            break;
        if (engine_.application.quitRequested) {
            ComeBack(engine_);
            ++comebacks_;
        }
        // Input has to be in place before the step that reads it, and the check comes last so that
        // it sees the finished frame.
        Act();
        engine_.Step(platform_.FrameDelta());
        platform_.Present(engine_);
        ++frames_;
        if (const std::string broken = Check(); !broken.empty()) {
            err << "joyride: monkey: frame " << frames_ << " (" << engine_.time.time()
                << " s): " << broken << "\n";
            result = 1;
            break;
        }
    }
    // Script and tap are members of this object, so the engine must not keep pointers to them
    // after the run.
    engine_.SetFrameTap(clock_.inner);
    engine_.SetScript(nullptr);
    if (result == 0) {
        out << "monkey: " << frames_ << " frames, " << engine_.time.time() << " s of play, "
            << results_ << " mission results, " << breaks_ << " sponsor breaks (" << breaksClosed_
            << " closed by the monkey), " << clockJumps_ << " clock jumps, " << backPresses_
            << " back presses, " << comebacks_ << " quits, every rule kept\n";
    }
    return result;
}

// Does at most one thing per frame: a rare system event, a tap at a break's close button, or the
// next bit of the current gesture.
void Monkey::Act() {
    // Unscaled time keeps gestures moving while the game is paused at scale 0. Before the first
    // step the delta may be 0, and a sixtieth of a second stands in.
    const float dt =
        engine_.time.unscaledDeltaTime() > 0 ? engine_.time.unscaledDeltaTime() : 1.0f / 60;
    // Now and then the system takes the touch away, or the window changes shape.
    const int roll = Below(4000);
    // Each single value comes up once in 4000 frames, about every 67 seconds at 60 frames a
    // second; the back key has three of them.
    if (roll == 0) {
        engine_.input.PointerCancel();
        // The finger's own state is brought in line with the cancelled pointer, or the next
        // gesture would start from a press that is gone.
        finger_.Lift();
        gesture_ = Gesture::None;
        return;
    }
    if (roll == 1) {
        const engine::Vector2 size = kSizes[Below(static_cast<int>(std::size(kSizes)))];
        engine_.input.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
        return;
    }
    if (roll >= 3 && roll <= 5) {
        // The back key: closes what is on top, pauses a mission, asks to quit on the home.
        engine_.input.BackKey();
        ++backPresses_;
        return;
    }
    if (roll == 2) {
        // The phone slept through the night, or a few hours passed.
        clock_.offset += Below(2) == 0 ? 86400LL * (1 + Below(3)) : 3600LL * (1 + Below(12));
        ++clockJumps_;
        return;
    }
    // Must come before the test below, which relies on the break state it updates.
    WatchBreak();
    // A negative breakCloseAt_ means that no closing is planned.
    if (breakShowing_ && breakCloseAt_ >= 0 && break_->Elapsed() >= breakCloseAt_) {
        // The player goes for the close button now: before it shows, the tap lands on the break
        // and the monkey tries again later.
        breakCloseAt_ = -1;
        if (engine::Button* close = break_->closeButton.get()) {
            const auto at = finger_.TapPointOf(*close);
            const auto* rect = engine::RectTransform::Of(close->gameObject());
            if (at || rect) {
                engine::Vector2 point{0, 0};
                if (at) {
                    point = *at;
                    ++breaksClosed_;
                } else {
                    const auto corners = rect->GetWorldCorners();
                    // Corners 0 and 2 lie opposite each other, so their mean is the centre. This
                    // is where the button will be, though it cannot be tapped now.
                    point = (corners[0] + corners[2]) * 0.5f;
                    breakCloseAt_ = Uniform(break_->Elapsed(), break_->settings.length + 0.5f);
                }
                // A gesture may still be under way, and its press has to end before the new one
                // starts.
                finger_.Lift();
                finger_.Press(point);
                gesture_ = Gesture::Tap;
                gestureLength_ = gestureLeft_ = 0;
                return;
            }
        }
    }
    if (gesture_ == Gesture::None) {
        if (idleLeft_ > 0) {
            idleLeft_ -= dt;
            return;
        }
        StartGesture();
        return;
    }
    // Counts down in unscaled seconds, and the gesture ends on the frame where nothing is left.
    gestureLeft_ -= dt;
    if (gesture_ == Gesture::Drag && gestureLength_ > 0) {
        // The share of the drag that is done: with 0.5 s left of 2 s it is 0.75. The clamp puts
        // the finger exactly on to_ in the last frame, when the time left is below zero.
        const float t = std::clamp(1 - gestureLeft_ / gestureLength_, 0.0f, 1.0f);
        finger_.MoveTo(from_ + (to_ - from_) * t);
    }
    if (gestureLeft_ <= 0) {
        finger_.Lift();
        gesture_ = Gesture::None;
        // Up to 0.4 s with the finger up, so that gestures do not follow at a fixed beat.
        idleLeft_ = Uniform(0, 0.4f);
    }
}

// Out of ten, five are taps, two are holds of up to 4.5 s, two are slow drags and one is a quick
// swipe.
void Monkey::StartGesture() {
    from_ = PickPoint();
    const int kind = Below(10);
    if (kind < 5) {
        gesture_ = Gesture::Tap;
        // With no length, the finger stays down for one frame's step and is lifted by the next
        // call of Act that gets as far as the gesture.
        gestureLength_ = gestureLeft_ = 0;
    } else if (kind < 7) {
        gesture_ = Gesture::Hold;
        gestureLength_ = gestureLeft_ = Uniform(0.2f, 4.5f);
    } else {
        // A drag, or (quick) a swipe.
        gesture_ = Gesture::Drag;
        // Half of the drags go to another picked point, which can join two live parts; the others
        // go a random way and may leave the screen.
        to_ = Below(2) == 0 ? PickPoint()
                            : from_ + engine::Vector2(Uniform(-300, 300), Uniform(-400, 400));
        gestureLength_ = gestureLeft_ = kind == 9 ? Uniform(0.05f, 0.2f) : Uniform(0.3f, 2.0f);
    }
    finger_.Press(from_);
}

// Aims at something live two times out of three. The rest, and the case where nothing is live,
// fall anywhere on the screen, so that dead areas are tried as well.
engine::Vector2 Monkey::PickPoint() {
    const engine::Vector2 screen = finger_.screenSize();
    if (Below(3) > 0) {
        CollectTargets();
        if (!targets_.empty())
            return targets_[static_cast<std::size_t>(Below(static_cast<int>(targets_.size())))];
    }
    // The lower limit of 1 keeps the range valid for a screen of a single pixel or none.
    return {Uniform(0, std::max(screen.x - 1, 1.0f)), Uniform(0, std::max(screen.y - 1, 1.0f))};
}

// Live buttons and interactable parts on the screen: where a player's finger goes.
void Monkey::CollectTargets() {
    targets_.clear();
    std::vector<engine::Collider*> colliders;
    ForEachScene([&](const engine::Scene& scene) {
        // Emptied for each scene, so that a button of the scene before is not added again.
        buttons_.clear();
        scene.FindObjectsOfType(buttons_);
        for (engine::Button* b : buttons_) {
            if (const auto at = finger_.TapPointOf(*b))
                targets_.push_back(*at);
        }
        colliders.clear();
        scene.FindObjectsOfType(colliders);
        for (const engine::Collider* c : colliders) {
            if (!c->enabled() || !c->gameObject().CompareTag("Interactable"))
                continue;
            // ToScreen may give no point, and a point outside the screen is dropped, as no finger
            // could reach it.
            if (const auto at = finger_.ToScreen(c->bounds().center()); at && finger_.OnScreen(*at))
                targets_.push_back(*at);
        }
    });
}

// Returns the first broken rule as text, or an empty string. The walk over the objects comes
// first, as it counts them in objects_ for the limit here and for CheckFootprint.
std::string Monkey::Check() {
    objects_ = 0;
    std::string broken;
    ForEachScene([&](const engine::Scene& scene) {
        for (const auto& root : scene.rootObjects()) {
            // After the first fault the remaining roots are skipped, so the first report is not
            // overwritten. Destroyed roots are not judged.
            if (!broken.empty() || root->isDestroyed())
                continue;
            broken = CheckTransforms(root->transform(), 0);
        }
    });
    if (!broken.empty())
        return broken;
    if (objects_ > kMaxObjects)
        return "more than " + std::to_string(kMaxObjects) + " scene objects";
    if (engine_.scheduler.RunningCount() > kMaxSequences)
        return "more than " + std::to_string(kMaxSequences) + " timed sequences running";

    const float scale = engine_.time.timeScale();
    // Only standing still and normal speed are allowed, so any value between or beyond is reported
    // at once.
    if (scale != 0 && scale != 1)
        return "time scale " + std::to_string(scale);
    // The search runs on every 30th frame and only while no controller is held, since it goes
    // through the scenes.
    if (!pause_ && frames_ % 30 == 0)
        pause_ = engine_.scenes.FindObjectOfType<game::PauseController>();
    // A pause the player asked for lasts as long as the player likes.
    const bool playerPaused = pause_ && pause_->paused();
    // Counted in unscaled time, because scaled time stands still at 0. Any frame that runs, or
    // that the player paused, starts the count again.
    pausedFor_ = scale == 0 && !playerPaused ? pausedFor_ + engine_.time.unscaledDeltaTime() : 0;
    if (pausedFor_ > kLongestPause)
        return "time scale left at 0 for " + std::to_string(pausedFor_) + " s";

    if (std::string bad = CheckAnalytics(); !bad.empty())
        return bad;
    if (std::string bad = CheckSave(); !bad.empty())
        return bad;
    if (std::string bad = CheckBreak(); !bad.empty())
        return bad;
    if (std::string bad = CheckControls(); !bad.empty())
        return bad;
    return CheckFootprint();
}

// Finds the sponsor break once it exists, notes when one starts and picks when to close it.
void Monkey::WatchBreak() {
    if (!break_ && frames_ % 30 == 0)
        break_ = engine_.scenes.FindObjectOfType<game::SponsorBreak>(true);
    // Compared with the value of the last call to catch the moments when a break starts and ends.
    const bool showing = break_ && break_->IsShowing();
    if (showing && !breakShowing_) {
        // Close it at a random moment (before the close button shows, the tap does nothing),
        // or watch it to the end.
        breakCloseAt_ = Below(3) == 0 ? -1 : Uniform(0, break_->settings.length + 0.5f);
        ++breaks_;
        // -1 switches CheckBreak's timer off, also when a new break starts before the last one was
        // judged.
        sinceBreak_ = -1;
    } else if (!showing && breakShowing_) {
        sinceBreak_ = 0;
    }
    // Follows the time scale only while no break is showing and none waits to be judged. It thus
    // keeps the value from before the break until CheckBreak has compared it.
    if (!showing)
        scaleBeforeBreak_ = sinceBreak_ < 0 ? engine_.time.timeScale() : scaleBeforeBreak_;
    breakShowing_ = showing;
}

// Waits kRestoreWithin seconds after a break has ended, then compares the time scale once and
// switches itself off.
std::string Monkey::CheckBreak() {
    if (sinceBreak_ < 0)
        return {};
    sinceBreak_ += engine_.time.unscaledDeltaTime();
    if (sinceBreak_ < kRestoreWithin)
        return {};
    sinceBreak_ = -1;
    const float scale = engine_.time.timeScale();
    if (scale != scaleBeforeBreak_) {
        return "time scale " + std::to_string(scale) + " after a sponsor break, " +
               std::to_string(scaleBeforeBreak_) + " before it";
    }
    return {};
}

// A control the player sees on top, live by its own flag and its screen's, but held by a lock
// for longer than anything a tap starts: its screen is ready and the control is dead.
std::string Monkey::CheckControls() {
    // Time is added up on every frame, but the costly look at the controls happens on each tenth.
    // At 60 frames a second one look then counts for about 0.17 s.
    sinceControls_ += engine_.time.unscaledDeltaTime();
    if (frames_ % 10 != 0)
        return {};
    const float elapsed = std::exchange(sinceControls_, 0.0f);
    // Marks every entry as unseen; those still unseen after the walk are dropped. A control that
    // was unlocked or covered in between starts again from zero.
    for (Held& h : held_)
        h.seen = false;
    const engine::Vector2 screen = finger_.screenSize();
    std::string broken;
    ForEachScene([&](const engine::Scene& scene) {
        controls_.clear();
        scene.FindObjectsOfType(controls_);
        for (const engine::Selectable* c : controls_) {
            if (!c->isLocked() || !c->enabled())
                continue;
            const auto* rect = engine::RectTransform::Of(c->gameObject());
            if (!rect)
                continue;
            const auto corners = rect->GetWorldCorners();
            const engine::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
            // The ray at the centre must hit this very control; if something covers it, the player
            // does not expect it to answer.
            if (centre.x < 0 || centre.y < 0 || centre.x >= screen.x || centre.y >= screen.y ||
                engine_.ui.Raycast(centre).control != c)
                continue;
            // The stored pointer is only compared, never followed, so an entry whose control has
            // been destroyed does no harm here.
            auto it = std::find_if(held_.begin(), held_.end(),
                                   [c](const Held& h) { return h.control == c; });
            if (it == held_.end()) {
                held_.push_back({c, 0, false});
                // push_back may move the list's storage, so the iterator is taken anew.
                it = held_.end() - 1;
            }
            it->seen = true;
            it->seconds += elapsed;
            // During a break nothing is reported, though the seconds go on counting.
            if (it->seconds > kLongestHold && !breakShowing_ && broken.empty()) {
                broken = "control \"" + c->gameObject().name() +
                         "\" shown on top and held inert for " +
                         std::to_string(static_cast<int>(it->seconds)) + " s";
            }
        }
    });
    if (!broken.empty())
        return broken;
    std::erase_if(held_, [](const Held& h) { return !h.seen; });
    return {};
}

// At every attempt's start the game shows the same kind of scene: what it holds may grow with
// the garage, but not without end.
std::string Monkey::CheckFootprint() {
    // The flag is set by CheckAnalytics and cleared here, so each attempt is measured once.
    if (!std::exchange(attemptStarted_, false))
        return {};
    const Footprint now{objects_, engine_.scheduler.RunningCount(), HeapInUse()};
    // The first four starts only fill the baseline; comparing begins with the fifth.
    if (starts_.size() < kBaselineStarts) {
        starts_.push_back(now);
        return {};
    }
    Footprint most;
    // Takes the highest value of each measure separately, so the three may come from different
    // starts.
    for (const Footprint& f : starts_) {
        most.objects = std::max(most.objects, f.objects);
        most.sequences = std::max(most.sequences, f.sequences);
        most.heap = std::max(most.heap, f.heap);
    }
    const std::string at = " at an attempt's start, after " + std::to_string(results_) + " results";
    if (now.objects > most.objects + kObjectsSlack)
        return "scene objects grew from " + std::to_string(most.objects) + " to " +
               std::to_string(now.objects) + at;
    if (now.sequences > most.sequences + kSequencesSlack)
        return "running sequences grew from " + std::to_string(most.sequences) + " to " +
               std::to_string(now.sequences) + at;
    // A baseline of 0 means that HeapInUse cannot tell on this platform, and the heap rule is left
    // out.
    if (most.heap > 0 && now.heap > most.heap + kHeapSlack)
        return "the heap grew from " + std::to_string(most.heap >> 20) + " MiB to " +
               std::to_string(now.heap >> 20) + " MiB" + at;
    return {};
}

// Goes down the tree, counts each object and stops at the first fault, so the count is complete
// only when the result is empty. The root has depth 0.
std::string Monkey::CheckTransforms(const engine::Transform& t, int depth) {
    ++objects_;
    if (!Finite(t.localPosition()) || !Finite(t.localRotation()) || !Finite(t.localScale()))
        return "object \"" + t.gameObject().name() + "\" has a non-finite transform";
    if (depth > 64)
        return "object \"" + t.gameObject().name() + "\" is nested more than 64 deep";
    for (int i = 0; i < t.childCount(); ++i) {
        if (std::string bad = CheckTransforms(t.GetChild(i), depth + 1); !bad.empty())
            return bad;
    }
    return {};
}

// Reads what was appended to the analytics log since the last frame.
std::string Monkey::CheckAnalytics() {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(options_.dataDir) / "analytics.jsonl";
    std::error_code ec;
    const auto size = static_cast<long long>(fs::file_size(path, ec));
    // A missing file is no fault, as nothing may have been logged yet. An unchanged size means
    // there is nothing new to read.
    if (ec || size <= analyticsOffset_)
        return {};
    std::ifstream in(path, std::ios::binary);
    in.seekg(analyticsOffset_);
    std::string chunk(static_cast<std::size_t>(size - analyticsOffset_), '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    analyticsOffset_ = size;
    // The last line may be only half written when it is read. It waits in the tail until a later
    // frame brings its newline.
    analyticsTail_ += chunk;
    std::size_t start = 0;
    for (std::size_t end; (end = analyticsTail_.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string line = analyticsTail_.substr(start, end - start);
        // With exceptions turned off, a bad line gives a discarded value, which the next test
        // turns into a report.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            return "analytics line is not JSON: " + line.substr(0, 80);
        const std::string event = j.value("event", "");
        if (event == "Level Started") {
            // An attempt that was opened needs a result before the next may start; the first start
            // of a run has nothing before it and passes.
            if (attemptOpen_ && !attemptDecided_)
                return "\"Level Started\" again before the attempt had a result";
            attemptOpen_ = true;
            attemptDecided_ = false;
            attemptStarted_ = true;
        } else if (event == "Level Complete" || event == "Level Failed") {
            // One attempt may have one result, so a win after a loss is reported as well as the
            // same result twice.
            if (attemptDecided_)
                return "\"" + event + "\" after \"" + lastResult_ + "\" in one attempt";
            attemptDecided_ = true;
            lastResult_ = event;
            ++results_;
        } else if (event.rfind("Phase-", 0) == 0 && attemptDecided_) {
            return "\"" + event + "\" after \"" + lastResult_ + "\" in one attempt";
        }
    }
    // Removes the complete lines; start now stands just behind the last newline.
    analyticsTail_.erase(0, start);
    return {};
}

// Looks at the values the game has stored so far: whole numbers within their ranges, balances made
// of digits, and a first-session date that stays as it is.
std::string Monkey::CheckSave() {
    namespace PrefKeys = game::PrefKeys;
    engine::PrefsStore& prefs = engine_.prefs();
    struct Range {
        PrefKeys::IntKey key;
        int least, most;
    };
    // Stands for no upper limit, since no int can be greater.
    constexpr int kAny = std::numeric_limits<int>::max();
    static constexpr Range kRanges[] = {
        {PrefKeys::CurrentLvl, 0, kAny},
        {PrefKeys::LevelsComplete, 0, kAny},
        {PrefKeys::CurProg, 0, kAny},
        {PrefKeys::NextUnlockIndx, 0, kAny},
        {PrefKeys::CurrentDay, 1, kAny},
        {PrefKeys::CompletedPips, 0, kAny},
        {PrefKeys::CrewMates, 0, kAny},
        {PrefKeys::ShowVIP, 0, 1},
        {PrefKeys::VIPEarned, 0, 1},
        {PrefKeys::WaitNextDay, 0, 1},
        {PrefKeys::MusicVolume, 0, 1},
        {PrefKeys::EffectsVolume, 0, 1},
        {PrefKeys::Rumble, 0, 1},
        {PrefKeys::Vibration, 0, 1},
        {PrefKeys::AnalyticsConsent, 0, 1},
        {PrefKeys::AdvertisingConsent, 0, 1},
        {PrefKeys::ConsentDialogDisplayed, 0, 1},
        {PrefKeys::missionStartOB, 0, 1},
        {PrefKeys::wedgeLidOB, 0, kAny},
        {PrefKeys::ignitionJamOB, 0, kAny},
        {PrefKeys::ChipsReplaced, 0, kAny},
    };
    for (const Range& r : kRanges) {
        // A key that was not written yet is skipped, as a fresh save holds few of them.
        if (!prefs.HasKey(r.key.name))
            continue;
        const int value = prefs.GetInt(r.key.name, r.least);
        if (value < r.least || value > r.most) {
            return "saved \"" + std::string(r.key.name) + "\" is " + std::to_string(value) +
                   (value < r.least ? ", below " + std::to_string(r.least)
                                    : ", above " + std::to_string(r.most));
        }
    }
    for (const PrefKeys::StringKey key : {PrefKeys::StandardCurrency, PrefKeys::PremiumCurrency}) {
        if (!prefs.HasKey(key.name))
            continue;
        const std::string text = prefs.GetString(key.name, "0");
        // Only digits pass, so a minus sign, a decimal point or an empty text is reported.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
            return "saved \"" + std::string(key.name) + "\" is \"" + text + "\", not a balance";
        // The length is tested first, so that stold is not given a number too large for it.
        // 1000000000000 has 13 digits and just passes; one more is reported.
        if (text.size() > 13 || std::stold(text) > kMostCash)
            return "saved \"" + std::string(key.name) + "\" is " + text + ": it wrapped";
    }
    if (prefs.HasKey(PrefKeys::FirstSessionDate.name)) {
        const std::string date = prefs.GetString(PrefKeys::FirstSessionDate.name, "");
        // The first date seen becomes the reference, and later frames must find the same one, even
        // after the clock has jumped.
        if (firstSession_.empty())
            firstSession_ = date;
        else if (date != firstSession_)
            return "the first-session date changed from \"" + firstSession_ + "\" to \"" + date +
                   "\"";
    }
    return {};
}

}  // namespace tools
