/*
 * Gives door puzzle tests an engine with one empty scene, a finger scripted through touches, and
 * the haptics played so far, with their frames. A derived fixture with its own SetUp has to call
 * this one first, because scene is null until then.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/OneScene.h"
#include "engine/haptics/HapticKind.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

// An empty scene with a scripted finger and the haptics recorded, for the door puzzles.
class DoorPuzzleScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::Engine engine{engine::Engine::Options{}};
    engine::Scene* scene = nullptr;
    engine::ScriptedTouches touches;

    void SetUp() override {
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");
        engine.SetScript(&touches);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(kFrame);
    }
    std::int64_t frame() const { return engine.time.frameCount(); }

    const std::vector<engine::RecordingHapticsBackend::Entry>& felt() {
        // The cast is unchecked and relies on the engine running with the recording backend.
        return static_cast<engine::RecordingHapticsBackend&>(engine.haptics.backend()).played();
    }
    // Keeps the order of the record, and lists a frame twice if the kind was played twice in it.
    std::vector<std::int64_t> FramesOf(engine::HapticKind kind) {
        std::vector<std::int64_t> frames;
        for (const auto& entry : felt()) {
            if (entry.kind == kind)
                frames.push_back(entry.frame);
        }
        return frames;
    }
    engine::GameObject& Create(const char* name, engine::Vector3 position,
                               engine::GameObject* parent = nullptr) {
        auto& go = scene->CreateGameObject(name, parent ? &parent->transform() : nullptr);
        // The position is set after parenting and in world space, so a child lands there wherever
        // its parent stands.
        go.transform().SetPosition(position);
        return go;
    }
};
