#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayArea.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/meta/CarCollectionController.h"
#include "game/meta/CarCollectionView.h"
#include "game/meta/CarInfoController.h"
#include "game/meta/CrewController.h"
#include "game/meta/CrewView.h"
#include "game/meta/ExtraCashController.h"
#include "game/meta/ExtraCashView.h"
#include "game/meta/HomeView.h"
#include "game/meta/HomeViewController.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/SettingsController.h"
#include "game/meta/SettingsView.h"
#include "game/meta/TopView.h"
#include "game/meta/TopViewController.h"
#include "game/meta/UpgradesController.h"
#include "game/meta/UpgradesView.h"
#include "game/util/ResolutionManager.h"
#include "tools/autoplay/AutoplayRun.h"
#include "tools/autoplay/Autoplayer.h"

using engine::Vector2;
using game::GameEvents;

namespace {

// A window size; the game is given the play area the window shows.
struct Shape {
    const char* name;
    int width, height;
};

constexpr Shape kShapes[] = {
    {"tall_phone", 540, 1170},  {"phone_540x960", 540, 960},       {"phone_16x9", 720, 1280},
    {"tablet_4x3", 768, 1024},  {"desktop_1280x720", 1280, 720},   {"landscape_720x500", 720, 500},
    {"tiny_320x480", 320, 480}, {"monitor_3840x2160", 3840, 2160}, {"narrow_400x1000", 400, 1000},
};

struct Box {
    std::string name;
    Vector2 lo, hi;
};

std::string PathOf(const engine::GameObject& go) {
    std::string path = go.name();
    for (const engine::GameObject* p = go.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

Box BoundsOf(const engine::GameObject& go) {
    const auto corners = engine::RectTransform::Of(go)->GetWorldCorners();
    Box b{PathOf(go), corners[0], corners[0]};
    for (const Vector2& p : corners) {
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
    }
    return b;
}

// Checks what a player can tap at one moment. A control is live while it is active, enabled
// and interactable, with touches reaching its canvas group; it is hidden by design when a touch
// at its middle lands on something covering (nearly) the whole screen: a modal panel's catcher.
// Of the live ones, none may be covered by another graphic, overlap another, or leave the
// screen.
class LayoutCheck {
public:
    explicit LayoutCheck(engine::Engine& engine) : engine_(engine) {}

    std::vector<std::string> Faults() {
        std::vector<std::string> faults;
        engine_.ui.Refresh();
        const Vector2 screen = engine_.ui.screenSize();
        const std::vector<Box> live = Live(screen, faults);
        constexpr float kSlack = 1;  // a pixel of rounding
        for (std::size_t i = 0; i < live.size(); ++i) {
            const Box& a = live[i];
            if (a.lo.x < -kSlack || a.lo.y < -kSlack || a.hi.x > screen.x + kSlack ||
                a.hi.y > screen.y + kSlack) {
                std::ostringstream s;
                s << a.name << " is cut off (" << a.lo.x << "," << a.lo.y << " to " << a.hi.x << ","
                  << a.hi.y << " on " << screen.x << "x" << screen.y << ")";
                faults.push_back(s.str());
            }
            for (std::size_t j = i + 1; j < live.size(); ++j) {
                const Box& b = live[j];
                const Vector2 lo = glm::max(a.lo, b.lo);
                const Vector2 hi = glm::min(a.hi, b.hi);
                if (hi.x - lo.x > kSlack && hi.y - lo.y > kSlack)
                    faults.push_back(a.name + " overlaps " + b.name);
            }
        }
        return faults;
    }

private:
    bool FullScreen(const engine::GameObject& go, Vector2 screen) const {
        const Box b = BoundsOf(go);
        const Vector2 size = glm::min(b.hi, screen) - glm::max(b.lo, Vector2{0, 0});
        return size.x * size.y >= 0.8f * screen.x * screen.y;
    }

    // The screen a control belongs to: the child of its canvas it sits under.
    static const engine::GameObject* ScreenOf(const engine::GameObject& go) {
        const engine::GameObject* at = &go;
        while (at->parent() && at->parent()->parent())
            at = at->parent();
        return at;
    }
    static bool IsAncestor(const engine::GameObject& maybe, const engine::GameObject& of) {
        for (const engine::GameObject* p = of.parent(); p; p = p->parent()) {
            if (p == &maybe)
                return true;
        }
        return false;
    }

    std::vector<Box> Live(Vector2 screen, std::vector<std::string>& faults) {
        std::vector<Box> live;
        std::vector<engine::Selectable*> controls;
        std::set<const engine::Selectable*> seen;
        for (engine::Canvas* canvas : engine_.ui.canvases()) {
            controls.clear();
            canvas->gameObject().GetComponentsInChildren(controls);
            for (engine::Selectable* c : controls) {
                if (!seen.insert(c).second || !c->isActiveAndEnabled() || !c->IsInteractable() ||
                    !engine::CanvasGroup::StateAt(c->gameObject()).blocksRaycasts)
                    continue;
                const Box box = BoundsOf(c->gameObject());
                const Vector2 size = box.hi - box.lo;
                if (size.x <= 1 || size.y <= 1 || FullScreen(c->gameObject(), screen))
                    continue;  // nothing to tap, or a tap-anywhere catcher
                if (box.hi.x <= 0 || box.hi.y <= 0 || box.lo.x >= screen.x || box.lo.y >= screen.y)
                    continue;  // wholly off the screen: not shown (yet)
                const Vector2 middle =
                    glm::clamp((box.lo + box.hi) * 0.5f, Vector2{0, 0}, screen - Vector2{1, 1});
                const engine::UIHit hit = engine_.ui.Raycast(middle);
                if (!hit.graphic || hit.control == c) {
                    if (hit.graphic)
                        live.push_back(box);
                    continue;
                }
                const engine::GameObject& over =
                    hit.control ? hit.control->gameObject() : hit.graphic->gameObject();
                // Touches on it go to a control around it; a full-screen panel or another
                // screen is shown over it on purpose.
                if (IsAncestor(over, c->gameObject()) || FullScreen(over, screen) ||
                    ScreenOf(over) != ScreenOf(c->gameObject()))
                    continue;
                faults.push_back(box.name + " is covered by " + PathOf(over));
            }
        }
        return live;
    }

    engine::Engine& engine_;
};

// With JOYRIDE_SHAPE_PICTURES set to a folder, the game runs in an offscreen window of each
// shape and saves a picture of each screen it checks there (for a look); otherwise it runs
// headless on the play area the window would give it.
class WindowShapes : public ::testing::TestWithParam<Shape> {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    content::GameContent data;
    engine::HeadlessPlatform headless{1.0f / 60};
    std::unique_ptr<engine::SdlPlatform> window;
    engine::Platform* platform = &headless;
    std::filesystem::path pictures;
    std::set<std::string> pictured;
    LayoutCheck check{engine};
    // Each fault with the first moment it was seen at.
    std::map<std::string, std::string> faults;
    std::set<std::string> previous;
    int checks = 0;

    void SetUp() override {
        game::GameManager::showHome = true;
        game::MissionBriefController::showVIP = false;
        content::Install(engine, data, content::DefaultDataDir());
        if (const char* folder = std::getenv("JOYRIDE_SHAPE_PICTURES"); folder && *folder) {
            pictures = std::filesystem::path(folder) / GetParam().name;
            std::filesystem::create_directories(pictures);
            auto o = engine::SdlPlatform::Options::Offscreen(GetParam().width, GetParam().height);
            o.fixedDelta = 1.0f / 60;
            o.playArea = game::ResolutionManager::kPlayAreaLimits;
            window = std::make_unique<engine::SdlPlatform>(engine, o);
            window->SetRenderer(std::make_unique<engine::GlRenderer>(window->gl()));
            platform = window.get();
            return;
        }
        const engine::PlayArea area = engine::PlayArea::Of(
            GetParam().width, GetParam().height, game::ResolutionManager::kPlayAreaLimits);
        engine.input.SetScreenSize(area.width, area.height);
    }
    // A picture of the frame, once per moment, when pictures are asked for.
    void Picture(const std::string& moment) {
        if (!window || !pictured.insert(moment).second)
            return;
        std::string file = std::to_string(checks) + "-" + moment + ".png";
        std::replace_if(
            file.begin(), file.end(),
            [](char c) {
                return !std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-';
            },
            '_');
        window->RequestScreenshot((pictures / file).string());
        window->Present(engine);
    }
    void TearDown() override {
        GameEvents::Dispose();
        game::GameManager::showHome = true;
    }

    // A fault counts once it holds for two checks in a row: a panel sliding in may pass over
    // another for a few frames.
    void Check(const std::string& moment) {
        ++checks;
        std::set<std::string> now;
        for (const std::string& f : check.Faults())
            now.insert(f);
        for (const std::string& f : now) {
            if (previous.count(f))
                faults.emplace(f, moment);
        }
        previous = std::move(now);
    }
    // A settled screen: checked twice, a little apart.
    void Settled(const std::string& moment) {
        Frames(60);
        Check(moment);
        Picture(moment);
        Frames(10);
        Check(moment);
        previous.clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform->PumpEvents(engine);
            engine.Step(platform->FrameDelta());
        }
    }
    // A finger's tap at the middle of `button`, if a touch there reaches it.
    bool Tap(engine::Button* button, const char* what) {
        if (!button || !button->gameObject().activeInHierarchy()) {
            ADD_FAILURE() << what << ": no button shown";
            return false;
        }
        const Box box = BoundsOf(button->gameObject());
        const Vector2 at = (box.lo + box.hi) * 0.5f;
        engine.ui.Refresh();
        if (engine.ui.Raycast(at).control != button) {
            ADD_FAILURE() << what << ": a tap at " << at.x << "," << at.y << " misses " << box.name;
            return false;
        }
        engine.input.PointerDown(at);
        Frames(1);
        engine.input.PointerUp(at);
        Frames(1);
        return true;
    }
    template <class T>
    T* Find() {
        return engine.scenes.FindObjectOfType<T>();
    }
};

}  // namespace

// Every screen the autoplay passes through (consent, brief, each puzzle and the hotwiring,
// game over, level complete, progress, home), then each menu opened from the home, at each
// window shape.
TEST_P(WindowShapes, NoTwoLiveControlsOverlapAndNoneIsCutOff) {
    engine.scenes.LoadSceneImmediate(content::kStartupScene);
    tools::AutoplayRun::Options run;
    run.missions = 6;
    run.loseMission = 2;
    run.drawEveryFrame = false;
    std::string phase;
    long long phaseFrame = 0;
    run.afterFrame = [&](const tools::Autoplayer& player) {
        const long long frame = engine.time.frameCount();
        if (player.phaseName() != phase) {
            phase = player.phaseName();
            phaseFrame = frame;
        }
        if (frame % 10 == 0)
            Check("autoplay frame " + std::to_string(frame) + " (" + phase + ")");
        if (frame == phaseFrame + 45 && phase != "idle")
            Picture(phase);
    };
    std::ostringstream out, err;
    ASSERT_EQ(tools::AutoplayRun(engine, *platform, run).Run(out, err), 0) << err.str();
    previous.clear();
    Settled("home");

    // The menus, opened and closed with taps on their buttons as a player would.
    game::GameManager* gm = Find<game::GameManager>();
    ASSERT_NE(gm, nullptr);
    const game::HomeView& home = *gm->homeViewController->view;
    ASSERT_TRUE(Tap(gm->topViewController->view->settingsButton.get(), "settings"));
    Settled("settings");
    ASSERT_TRUE(Tap(gm->settingsController->view->closeBtn.get(), "settings close"));
    Settled("home after settings");

    ASSERT_TRUE(Tap(home.garageBtn.get(), "garage"));
    Settled("upgrades");
    ASSERT_TRUE(Tap(gm->UpgradesController->view->backBtn.get(), "upgrades back"));
    Settled("home after upgrades");

    ASSERT_TRUE(Tap(home.crewBtn.get(), "crew"));
    Settled("crew");
    ASSERT_NE(Find<game::CrewController>(), nullptr);
    ASSERT_TRUE(Tap(Find<game::CrewController>()->view->backBtn.get(), "crew back"));
    Settled("home after crew");

    ASSERT_TRUE(Tap(home.collectionBtn.get(), "collection"));
    Settled("collection");
    game::CarCollectionController* collection = Find<game::CarCollectionController>();
    ASSERT_NE(collection, nullptr);
    ASSERT_TRUE(Tap(collection->view->rightBtn.get(), "next car"));
    Settled("collection, next car");
    ASSERT_TRUE(Tap(collection->view->backBtn.get(), "collection back"));
    Settled("home after collection");

    gm->carInfoController->Show();
    Settled("car info");
    gm->carInfoController->Hide();
    Settled("home after car info");

    // What a finished day shows instead of the home.
    gm->homeViewController->view->Hide();
    GameEvents::Publish(GameEvents::ShowExtraCashView{});
    Settled("briefcase");
    ASSERT_NE(Find<game::ExtraCashController>(), nullptr);
    ASSERT_TRUE(Tap(Find<game::ExtraCashController>()->view->loseItBtn.get(), "lose it"));
    Settled("home after briefcase");

    EXPECT_GT(checks, 100);
    std::string all;
    for (const auto& [fault, moment] : faults)
        all += "\n  " + moment + ": " + fault;
    EXPECT_TRUE(faults.empty()) << GetParam().width << "x" << GetParam().height << all;
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& p) {
                             return std::string(p.param.name);
                         });
