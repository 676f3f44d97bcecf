#include "tools/monkey/Monkey.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Button.h"
#include "game/core/PrefKeys.h"

namespace tools {

namespace {

// Past this, the game is leaking objects or sequences, not playing.
constexpr int kMaxObjects = 60000;
constexpr std::size_t kMaxSequences = 20000;
// Longer than any video: a time scale left at 0 past this was never restored.
constexpr float kLongestPause = 60;
// Window shapes the monkey switches between: tall and 16:9 phones, a tablet, a desktop.
constexpr engine::Vector2 kSizes[] = {{540, 960}, {720, 1280}, {768, 1024}, {1280, 720}};

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

Monkey::Monkey(engine::Engine& engine, engine::Platform& platform, Options options)
    : engine_(engine),
      platform_(platform),
      options_(std::move(options)),
      rng_(options_.seed ^ 0x6d6f6e6b6579ULL),
      finger_(engine, script_) {}

float Monkey::Uniform(float a, float b) {
    return std::uniform_real_distribution<float>(a, b)(rng_);
}

int Monkey::Below(int n) {
    return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng_));
}

int Monkey::Run(std::ostream& out, std::ostream& err) {
    engine_.SetScript(&script_);
    int result = 0;
    while (engine_.time.time() < options_.seconds) {
        if (!platform_.PumpEvents(engine_))
            break;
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
    engine_.SetScript(nullptr);
    if (result == 0) {
        out << "monkey: " << frames_ << " frames, " << engine_.time.time() << " s of play, "
            << results_ << " mission results, every rule kept\n";
    }
    return result;
}

void Monkey::Act() {
    const float dt =
        engine_.time.unscaledDeltaTime() > 0 ? engine_.time.unscaledDeltaTime() : 1.0f / 60;
    // Now and then the system takes the touch away, or the window changes shape.
    const int roll = Below(4000);
    if (roll == 0) {
        engine_.input.PointerCancel();
        finger_.Lift();
        gesture_ = Gesture::None;
        return;
    }
    if (roll == 1) {
        const engine::Vector2 size = kSizes[Below(static_cast<int>(std::size(kSizes)))];
        engine_.input.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
        return;
    }
    if (gesture_ == Gesture::None) {
        if (idleLeft_ > 0) {
            idleLeft_ -= dt;
            return;
        }
        StartGesture();
        return;
    }
    gestureLeft_ -= dt;
    if (gesture_ == Gesture::Drag && gestureLength_ > 0) {
        const float t = std::clamp(1 - gestureLeft_ / gestureLength_, 0.0f, 1.0f);
        finger_.MoveTo(from_ + (to_ - from_) * t);
    }
    if (gestureLeft_ <= 0) {
        finger_.Lift();
        gesture_ = Gesture::None;
        idleLeft_ = Uniform(0, 0.4f);
    }
}

void Monkey::StartGesture() {
    from_ = PickPoint();
    const int kind = Below(10);
    if (kind < 5) {
        gesture_ = Gesture::Tap;
        gestureLength_ = gestureLeft_ = 0;
    } else if (kind < 7) {
        gesture_ = Gesture::Hold;
        gestureLength_ = gestureLeft_ = Uniform(0.2f, 4.5f);
    } else {
        // A drag, or (quick) a swipe.
        gesture_ = Gesture::Drag;
        to_ = Below(2) == 0 ? PickPoint()
                            : from_ + engine::Vector2(Uniform(-300, 300), Uniform(-400, 400));
        gestureLength_ = gestureLeft_ = kind == 9 ? Uniform(0.05f, 0.2f) : Uniform(0.3f, 2.0f);
    }
    finger_.Press(from_);
}

engine::Vector2 Monkey::PickPoint() {
    const engine::Vector2 screen = finger_.screenSize();
    if (Below(3) > 0) {
        CollectTargets();
        if (!targets_.empty())
            return targets_[static_cast<std::size_t>(Below(static_cast<int>(targets_.size())))];
    }
    return {Uniform(0, std::max(screen.x - 1, 1.0f)), Uniform(0, std::max(screen.y - 1, 1.0f))};
}

// Live buttons and interactable parts on the screen: where a player's finger goes.
void Monkey::CollectTargets() {
    targets_.clear();
    std::vector<engine::Collider*> colliders;
    for (int i = 0; i < engine_.scenes.sceneCount(); ++i) {
        const engine::Scene& scene = engine_.scenes.GetSceneAt(i);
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
            if (const auto at = finger_.ToScreen(c->bounds().center()); at && finger_.OnScreen(*at))
                targets_.push_back(*at);
        }
    }
}

std::string Monkey::Check() {
    objects_ = 0;
    for (int i = 0; i < engine_.scenes.sceneCount(); ++i) {
        for (const auto& root : engine_.scenes.GetSceneAt(i).rootObjects()) {
            if (root->isDestroyed())
                continue;
            if (std::string bad = CheckTransforms(root->transform(), 0); !bad.empty())
                return bad;
        }
    }
    if (objects_ > kMaxObjects)
        return "more than " + std::to_string(kMaxObjects) + " scene objects";
    if (engine_.scheduler.RunningCount() > kMaxSequences)
        return "more than " + std::to_string(kMaxSequences) + " timed sequences running";

    const float scale = engine_.time.timeScale();
    if (scale != 0 && scale != 1)
        return "time scale " + std::to_string(scale);
    pausedFor_ = scale == 0 ? pausedFor_ + engine_.time.unscaledDeltaTime() : 0;
    if (pausedFor_ > kLongestPause)
        return "time scale left at 0 for " + std::to_string(pausedFor_) + " s";

    if (std::string bad = CheckAnalytics(); !bad.empty())
        return bad;
    return CheckSave();
}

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
    if (ec || size <= analyticsOffset_)
        return {};
    std::ifstream in(path, std::ios::binary);
    in.seekg(analyticsOffset_);
    std::string chunk(static_cast<std::size_t>(size - analyticsOffset_), '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    analyticsOffset_ = size;
    analyticsTail_ += chunk;
    std::size_t start = 0;
    for (std::size_t end; (end = analyticsTail_.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string line = analyticsTail_.substr(start, end - start);
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            return "analytics line is not JSON: " + line.substr(0, 80);
        const std::string event = j.value("event", "");
        if (event == "Level Started") {
            if (attemptOpen_ && !attemptDecided_)
                return "\"Level Started\" again before the attempt had a result";
            attemptOpen_ = true;
            attemptDecided_ = false;
        } else if (event == "Level Complete" || event == "Level Failed") {
            if (attemptDecided_)
                return "\"" + event + "\" after \"" + lastResult_ + "\" in one attempt";
            attemptDecided_ = true;
            lastResult_ = event;
            ++results_;
        } else if (event.rfind("Phase-", 0) == 0 && attemptDecided_) {
            return "\"" + event + "\" after \"" + lastResult_ + "\" in one attempt";
        }
    }
    analyticsTail_.erase(0, start);
    return {};
}

std::string Monkey::CheckSave() {
    namespace PrefKeys = game::PrefKeys;
    engine::PrefsStore& prefs = engine_.prefs();
    for (const PrefKeys::IntKey key :
         {PrefKeys::CurrentLvl, PrefKeys::LevelsComplete, PrefKeys::CurProg,
          PrefKeys::NextUnlockIndx, PrefKeys::CurrentDay, PrefKeys::CompletedPips}) {
        if (prefs.HasKey(key.name) && prefs.GetInt(key.name, 0) < 0)
            return "saved \"" + std::string(key.name) + "\" is negative";
    }
    for (const PrefKeys::StringKey key : {PrefKeys::StandardCurrency, PrefKeys::PremiumCurrency}) {
        if (!prefs.HasKey(key.name))
            continue;
        const std::string text = prefs.GetString(key.name, "0");
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
            return "saved \"" + std::string(key.name) + "\" is \"" + text + "\", not a balance";
    }
    return {};
}

}  // namespace tools
