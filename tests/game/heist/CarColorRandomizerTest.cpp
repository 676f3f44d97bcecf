/*
 * Builds thirty parked cars that share one paint material and checks that a single frame gives
 * both parts of a car the same colour from its list, without touching the shared paint.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/heist/CarColorRandomizer.h"

using namespace game;

TEST(CarColorRandomizer, PaintsEveryPartOneOfItsColoursBeforeTheFirstFrame) {
    engine::Engine engine{engine::Engine::Options{}};
    engine::Scene& scene = testutil::LoadEmptyScene(engine, 1, "Street");
    const std::vector<engine::Color> colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    auto shared = std::make_shared<engine::Material>("Paint", engine::Color{1, 1, 1, 1});
    std::set<std::tuple<float, float, float>> seen;
    for (int car = 0; car < 30; ++car) {
        engine::GameObject& root = scene.CreateGameObject("Parked");
        auto& randomizer = root.AddComponent<CarColorRandomizer>();
        // Set after the component is added, so the randomizer cannot choose a colour until the
        // step below.
        randomizer.carColors = colors;
        for (const char* part : {"Body", "Door"}) {
            auto& r = scene.CreateGameObject(part, &root.transform())
                          .AddComponent<engine::MeshRenderer>();
            r.SetSharedMaterial(shared);
            randomizer.carPartRenderers.push_back(&r);
        }
        engine.Step(1.0f / 60);
        const engine::Color body = randomizer.carPartRenderers[0]->sharedMaterial()->color;
        EXPECT_EQ(randomizer.carPartRenderers[1]->sharedMaterial()->color, body);
        EXPECT_NE(std::find(colors.begin(), colors.end(), body), colors.end());
        // A set needs an ordering, which a tuple of floats provides. Alpha is left out because it
        // is 1 in every listed colour.
        seen.insert({body.r, body.g, body.b});
    }
    EXPECT_EQ(shared->color, (engine::Color{1, 1, 1, 1})) << "the shared paint is left alone";
    // The picks are random. If they are even, thirty cars miss one of three colours about once in
    // 60,000 runs.
    EXPECT_EQ(seen.size(), colors.size()) << "every colour comes up";
}
