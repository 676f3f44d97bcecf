/*
 * Gives each test its own engine and scene, and stands in for the player by publishing step events
 * directly instead of simulating taps. SetUp wires the objects and runs one frame, StartMission
 * fills the box and starts the controller, and Perform reports steps. Time moves only through Step
 * and Wait, so a test decides exactly which frame it looks at. Results are read from the car, the
 * view, the box's steps and the list of heard events.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/heist/Car.h"
#include "game/hotwire/HotwireController.h"
#include "game/hotwire/HotwireView.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/hotwire/StepView.h"

// A game scene cut down to the hotwire: the controller, its view with small icon, slot and
// falling-number templates, one car and one box whose steps are done by named objects.
class HotwireScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Declared before the pointers below, which refer to objects living in its scene and are valid
    // only as long as it is.
    engine::Engine engine{engine::Engine::Options{}};
    engine::Scene* scene = nullptr;
    game::HotwireController* controller = nullptr;
    game::HotwireView* view = nullptr;
    game::Car* car = nullptr;
    game::PuzzleBox* box = nullptr;
    std::vector<engine::GameObject*> answers;  // the objects doing steps A, B, C, D
    // Holds only the four kinds of event subscribed to in SetUp; counting any other name gives 0.
    std::vector<std::string> heard;            // published records, in order

    void SetUp() override {
        game::GameEvents::Init();
        // The templates have to be registered before the view looks them up by name further down.
        engine.templates.Add("TestSlot", [](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>();
        });
        engine.templates.Add("TestStep", [](engine::GameObject& root) {
            auto& step = root.AddComponent<game::StepView>();
            auto& s = root.scene();
            step.icon =
                &s.CreateGameObject("Icon", &root.transform()).AddComponent<engine::Image>();
            auto& highlight = s.CreateGameObject("Highlight", &root.transform());
            // Starts off, so a highlight found active in a test was switched on by the controller.
            highlight.SetActive(false);
            step.highlight = &highlight;
            step.hiddenMask = &s.CreateGameObject("Mask", &root.transform());
        });
        engine.templates.Add("TestNumber", [](engine::GameObject& root) {
            // The text sits on a child, so tests reach it by searching below the spawn point.
            root.scene().CreateGameObject("Label", &root.transform()).AddComponent<engine::Text>();
        });
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");

        auto& overlay = scene->CreateGameObject("HotwireView");
        view = &overlay.AddComponent<game::HotwireView>();
        auto& pill = scene->CreateGameObject("CountDownPanel", &overlay.transform());
        view->countDownPanel = &pill;
        view->countDown =
            &scene->CreateGameObject("CountDown", &pill.transform()).AddComponent<engine::Text>();
        view->panelAnchor = &scene->CreateGameObject("Panel", &overlay.transform());
        view->timelineParent = &scene->CreateGameObject("Timeline", &overlay.transform())
                                    .AddComponent<engine::RectTransform>()
                                    .transform();
        view->fallingNumSpawnPoint = &scene->CreateGameObject("Numbers", &overlay.transform())
                                          .AddComponent<engine::RectTransform>();
        view->stepSlotPrefab = engine.templates.Find("TestSlot");
        view->stepViewPrefab = engine.templates.Find("TestStep");
        view->fallingNumberPrefab = engine.templates.Find("TestNumber");
        // An arc that is 0 at both ends and 1 in the middle: t = 0.25 gives 0.75, t = 0.5 gives 1.
        view->swapAnimCurve = [](float t) { return 4 * t * (1 - t); };
        // Hidden until a mission starts, so a test can tell that starting it showed the view.
        overlay.SetActive(false);

        controller = &scene->CreateGameObject("Hotwire").AddComponent<game::HotwireController>();
        controller->view = view;
        car = &scene->CreateGameObject("Car").AddComponent<game::Car>();
        box = &scene->CreateGameObject("Box").AddComponent<game::PuzzleBox>();
        for (const char* name : {"A", "B", "C", "D"})
            answers.push_back(&scene->CreateGameObject(name, &box->transform()));

        using E = game::GameEvents;
        // These handlers capture the fixture and are dropped by the Dispose in TearDown, while the
        // fixture still exists.
        E::Receive<E::GameOver>()
            ->Subscribe([this](const E::GameOver& m) {
                heard.push_back(m.win ? "GameOver(win)" : "GameOver(lose)");
            })
            .Release();
        E::Receive<E::Reset>()->Subscribe([this] { heard.push_back("Reset"); }).Release();
        E::Receive<E::BoxPhaseFinished>()
            ->Subscribe([this] { heard.push_back("BoxPhaseFinished"); })
            .Release();
        E::Receive<E::ShowMessage>()
            ->Subscribe([this] { heard.push_back("ShowMessage"); })
            .Release();
        Step(1);  // the controller subscribes in Start
    }
    void TearDown() override { game::GameEvents::Dispose(); }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kFrame);
    }
    // Rounds to the nearest whole frame: 0.45 seconds becomes 27 frames and 0.1 seconds becomes 6.
    // Adding the half keeps a float quotient just below a whole number from losing a frame.
    void Wait(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    // A box solved by pressing A, flipping B and replacing the fuse C, in that order.
    void StartMission(float alarmTime, bool jumble = false) {
        using T = game::HighjackStepType;
        box->jumbleSteps = jumble;
        // Replaces the steps of an earlier mission, so StartMission can be called again in one
        // test. D is left out and serves as the wrong answer.
        box->steps = {Solution(T::PressButton, 0), Solution(T::FlipSwitch, 1),
                      Solution(T::ReplaceFuse, 2)};
        car->alarmTime = alarmTime;
        // The steps and the alarm time must be set before this call, which also gives each step
        // its icon view. StartHighJack then sets the countdown going.
        controller->Init(car, box);
        controller->StartHighJack();
    }
    // Takes an index into answers, 0 for A up to 3 for D. Perform publishes the same object, which
    // ties a performed step to its place in the solution. The view stays unset until Init.
    game::HighjackStep Solution(game::HighjackStepType type, int answer) {
        game::HighjackStep step;
        step.type = type;
        step.answerGO = answers[static_cast<std::size_t>(answer)];
        return step;
    }
    // The step message that each answer object's puzzle sends.
    void Perform(char answer) {
        using E = game::GameEvents;
        // Only the letters A to D are valid, because the letter is turned into an index without a
        // check: 'C' gives 2.
        engine::GameObject* go = answers[static_cast<std::size_t>(answer - 'A')];
        switch (answer) {
            case 'A':
                E::Publish(E::HackButtonPressed{0, go});
                break;
            case 'B':
                E::Publish(E::SwitchToggled{go, true});
                break;
            case 'C':
                E::Publish(E::ReplacedFuse{go});
                break;
            // Reached by D, a chip that StartMission never puts into the solution.
            default:
                E::Publish(E::ChangedChip{go});
                break;
        }
    }
    // Publishes everything within one frame, so no tick or order check can fall between two steps.
    void PerformAll(const std::string& answersInOrder) {
        for (char c : answersInOrder)
            Perform(c);
    }
    int Count(const std::string& record) const {
        int n = 0;
        // Adds 1 for an exact match, so "GameOver(lose)" does not count a win.
        for (const auto& h : heard)
            n += h == record;
        return n;
    }
    // The answer letter of the icon shown at each timeline position.
    std::string TimelineOrder() const {
        std::string order;
        for (const auto& icon : view->steps) {
            for (std::size_t s = 0; s < box->steps.size(); ++s) {
                // Finds the step that owns the icon and writes its place in the solution as a
                // letter: icons of steps 2, 0 and 1 give "CAB". An icon owned by no step adds
                // nothing, which makes the result shorter.
                if (box->steps[s].view == icon.get())
                    order += static_cast<char>('A' + s);
            }
        }
        return order;
    }
};
