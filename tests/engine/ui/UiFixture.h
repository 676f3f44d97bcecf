/*
 * Gives the UI tests a scene on a 1080 by 1920 screen, with builders for canvases and controls and
 * with touches that run whole frames. The builders stack: a button is made on an image, and an
 * image on a rect, under the object of the component passed as parent. The touch helpers queue an
 * input event and then step the engine, so the UI has already reacted when they return.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// An engine with an empty scene, a portrait screen and helpers to build controls and touch them.
struct UiFixture : testutil::OneSceneTest {
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        OneSceneTest::SetUp();
        // The tests' touch points count on this size: a control at position {0, 0} sits at {540,
        // 960}.
        SetScreen(1080, 1920);
    }

    void SetScreen(int width, int height) { engine.input.SetScreenSize(width, height); }

    engine::Canvas& MakeCanvas(const std::string& name = "canvas", int sortingOrder = 0) {
        auto& canvas = scene->CreateGameObject(name).AddComponent<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }

    // A UI object under `parent` with anchors meeting at `anchor`, centred there.
    engine::RectTransform& MakeRect(engine::Component& parent, const std::string& name,
                                    engine::Vector2 position = {0, 0},
                                    engine::Vector2 size = {100, 100},
                                    engine::Vector2 anchor = {0.5f, 0.5f}) {
        // Parented at creation, so the order of these calls is the sibling order, and later ones
        // lie on top.
        engine::GameObject& go = scene->CreateGameObject(name, &parent.transform());
        auto& rt = go.AddComponent<engine::RectTransform>();
        // With both anchors at one point nothing stretches with the parent, so sizeDelta below is
        // the whole size.
        rt.anchorMin = rt.anchorMax = anchor;
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(position);
        return rt;
    }

    engine::Image& MakeImage(engine::Component& parent, const std::string& name,
                             engine::Vector2 position = {0, 0}, engine::Vector2 size = {100, 100}) {
        return MakeRect(parent, name, position, size).gameObject().AddComponent<engine::Image>();
    }

    engine::Button& MakeButton(engine::Component& parent, const std::string& name,
                               engine::Vector2 position = {0, 0},
                               engine::Vector2 size = {100, 100}) {
        // The image goes on before the button; tests use the button's targetGraphic straight away
        // without setting it.
        return MakeImage(parent, name, position, size).gameObject().AddComponent<engine::Button>();
    }

    // One frame each: the touch goes down, moves, comes up.
    void Down(engine::Vector2 p) {
        // Input alone changes nothing in the UI; the step after it is what delivers the event.
        engine.input.PointerDown(p);
        engine.Step(kDt);
    }
    void Move(engine::Vector2 p) {
        engine.input.PointerMove(p);
        engine.Step(kDt);
    }
    void Up(engine::Vector2 p) {
        engine.input.PointerUp(p);
        engine.Step(kDt);
    }
    void Tap(engine::Vector2 p) {
        // Two frames, so the press is handled before the release arrives.
        Down(p);
        Up(p);
    }
};
