/*
 * Checks what happens to a single cable when it is cut, and when its cut halves start to draw. The
 * first test takes a cable from the ready-made loom and watches meshes, layers, the published
 * event and the haptics through two cuts. The second builds its own cable with a rope in it,
 * because the loom's halves hold end triggers but no rope to draw.
 */
#include "game/hotwire/Cable.h"

#include "CablesScene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeMeshRenderer.h"

using engine::HapticKind;

class CableTest : public CablesScene {};

TEST_F(CableTest, ACutSwapsInTheCastableHalvesAndIsReportedOnce) {
    game::Cable& cable = *cables[1];
    // Both objects start on layer 2, so the checks for layer 0 pass only if the cut itself moves
    // them.
    cable.CableMeshCut->SetLayer(2);
    ends[1].top->gameObject().SetLayer(2);
    engine::Handle<game::Cable> reported;
    game::GameEvents::Receive<game::GameEvents::CutCable>()
        ->Subscribe([&](const game::GameEvents::CutCable& m) { reported = m.answerCable; })
        .Release();

    cable.Cut();
    EXPECT_TRUE(cable.IsSplit);
    EXPECT_FALSE(cable.CableMeshNormal->activeSelf());
    EXPECT_TRUE(cable.CableMeshCut->activeSelf());
    EXPECT_EQ(cable.CableMeshCut->layer(), 0);
    EXPECT_EQ(ends[1].top->gameObject().layer(), 0);
    EXPECT_EQ(reported.get(), &cable);
    EXPECT_EQ(felt->Count(HapticKind::MediumImpact), 1);

    // A second cut of a split cable must add neither an event nor a pulse.
    cable.Cut();
    EXPECT_EQ(cutsPublished, 1);
    EXPECT_EQ(felt->Count(HapticKind::MediumImpact), 1);
}

TEST_F(CableTest, TheCutHalvesDrawTheirTubesThreeSecondsAfterTheCableWakes) {
    // A fresh cable whose cut half is a rope from the loom to its loose end.
    engine::GameObject& root = scene->CreateGameObject("RopeCable");
    auto& cable = root.AddComponent<game::Cable>();
    cable.CableMeshNormal = &scene->CreateGameObject("Whole", &root.transform());
    engine::GameObject& cut = scene->CreateGameObject("Cut", &root.transform());
    cable.CableMeshCut = &cut;
    engine::GameObject& end = scene->CreateGameObject("End", &cut.transform());
    end.transform().SetLocalPosition({0.1f, -0.1f, 0});
    engine::GameObject& half = scene->CreateGameObject("Half", &cut.transform());
    auto& rope = half.AddComponent<engine::Rope>();
    rope.endAnchor = &end.transform();
    rope.length = 0.2f;
    half.AddComponent<engine::MeshRenderer>();
    auto& tube = half.AddComponent<engine::RopeMeshRenderer>();
    tube.instanceCount = 0;
    cut.SetActive(false);

    // 174 frames, then 12 more: the checks fall at 2.9 and 3.1 seconds, either side of the three.
    Wait(2.9f);
    EXPECT_EQ(tube.instanceCount, 0);
    Wait(0.2f);
    EXPECT_EQ(tube.instanceCount, 1) << "set even while the halves are hidden";
    cable.Cut();
    Step(1);
    // One ring of `sides` vertices for each rope particle.
    EXPECT_EQ(tube.mesh()->vertexCount(), rope.particleCount() * tube.sides);
}
