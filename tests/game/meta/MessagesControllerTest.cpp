/*
 * Publishes ShowMessage events at a controller in a nearly empty scene and counts the pop-ups that
 * appear as children of two spots. SetUp calls GameEvents::Init, wires the view and steps one
 * frame before a test publishes. The tests then advance time with Step and check how long pop-ups
 * live and where they sit.
 */
#include "game/meta/MessagesController.h"

#include <gtest/gtest.h>

#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/core/GameEvents.h"
#include "game/meta/MessagesView.h"

using namespace game;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class MessagesControllerTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    engine::Template nice{"Nice", [](engine::GameObject&) {}};
    engine::Template great{"Great", [](engine::GameObject&) {}};
    MessagesView* view = nullptr;

    void SetUp() override {
        GameEvents::Init();
        engine::Scene& s = testutil::LoadEmptyScene(engine, 0, "Test");
        engine::GameObject& root = s.CreateGameObject("Messages");
        view = &root.AddComponent<MessagesView>();
        view->point = &s.CreateGameObject("Point", &root.transform()).transform();
        view->point2 = &s.CreateGameObject("Point2", &root.transform()).transform();
        view->point2->SetLocalPosition({50, 0, 0});
        view->messages = {&nice, &great};
        root.AddComponent<MessagesController>().view = view;
        engine.Step(kDt);
    }
    void TearDown() override { GameEvents::Dispose(); }

    int Shown() const { return view->point->childCount() + view->point2->childCount(); }
    // Runs the whole number of frames nearest to `seconds`: the half-frame allowance keeps float
    // rounding from adding one, so 0.5 gives 30 steps.
    void Step(float seconds) {
        for (float t = 0; t + kDt / 2 < seconds; t += kDt)
            engine.Step(kDt);
    }
};

}  // namespace

TEST_F(MessagesControllerTest, TwoInQuickSuccessionEachLastTwoSeconds) {
    GameEvents::Publish(GameEvents::ShowMessage{});
    Step(0.5f);
    GameEvents::Publish(GameEvents::ShowMessage{});
    EXPECT_EQ(Shown(), 2);
    // Now at 1.95 s, just before the first message's two seconds end. The next step reaches 2.05
    // s, where only the second, published at 0.5 s, is left; it is gone by 2.55 s.
    Step(1.45f);
    EXPECT_EQ(Shown(), 2);
    Step(0.1f);
    EXPECT_EQ(Shown(), 1);
    Step(0.5f);
    EXPECT_EQ(Shown(), 0);
}

TEST_F(MessagesControllerTest, APopUpSitsExactlyOnItsSpot) {
    for (int i = 0; i < 8; ++i)
        GameEvents::Publish(GameEvents::ShowMessage{});
    for (engine::Transform* spot : {view->point.get(), view->point2.get()}) {
        for (int i = 0; i < spot->childCount(); ++i) {
            EXPECT_EQ(spot->GetChild(i).localPosition(), engine::Vector3(0, 0, 0));
            EXPECT_EQ(spot->GetChild(i).position(), spot->position());
        }
    }
    // Eight draws from a fair coin land on both spots with this seed.
    EXPECT_GT(view->point->childCount(), 0);
    EXPECT_GT(view->point2->childCount(), 0);
}
