#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/platform/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace testutil {

// Registers a scene that builds nothing under `index` and loads it: the one scene a suite
// builds its objects in by hand.
inline engine::Scene& LoadEmptyScene(engine::Engine& engine, int index = 0,
                                     std::string name = "Empty") {
    engine.scenes.registry().Add(index, std::move(name), [](engine::Scene&) {});
    return engine.scenes.LoadSceneImmediate(index);
}

// An engine with one empty scene, loaded before each test. A suite whose objects must outlive
// the engine (a journal its teardown still writes to) keeps its own engine and calls
// LoadEmptyScene instead.
struct OneSceneTest : ::testing::Test {
    void SetUp() override { scene = &LoadEmptyScene(engine); }

    engine::Engine engine{engine::Engine::Options{}};
    engine::Scene* scene = nullptr;
};

}  // namespace testutil
