#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/OneScene.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

// An engine with one empty scene loaded. Frames last 0.125 s, a binary fraction, so sums of
// frame times are exact.
struct RenderFixture : testutil::OneSceneTest {
    static constexpr float kFrame = 0.125f;

    engine::GameObject& Create(std::string name = "object") {
        return scene->CreateGameObject(std::move(name));
    }
    // Builds one object through a template, so its authored values are set before it wakes.
    template <class T>
    T& Author(const std::function<void(T&)>& author, engine::Transform* parent = nullptr) {
        const engine::Template& t = engine.templates.Add(
            "authored " + std::to_string(++authored_),
            [&author](engine::GameObject& root) { author(root.AddComponent<T>()); });
        return *scene->Instantiate(t, parent).GetComponent<T>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(kFrame);
    }

private:
    int authored_ = 0;
};

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
