/*
 * Rebuilds the cut halves' rope tubes after a delay and, on a cut, swaps the whole cable for those
 * halves. Start launches the delayed rebuild, which works on tubes_ alone; Cut works on the two
 * meshes and IsSplit. The CutCable message goes out last, when the halves are already in place,
 * and CablesPuzzle strikes the cable off its list by it.
 */
#include "game/hotwire/Cable.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/SpawnEffect.h"
#include "engine/rope/RopeMeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/core/GameEvents.h"
#include "game/core/Vibrations.h"

namespace game {

namespace {

void SetLayerRecursively(engine::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (const auto& child : go.children())
        SetLayerRecursively(*child, layer);
}

}  // namespace

void Cable::Start() {
    StartCoroutine(ShowCutTubes(), "Cable.ShowCutTubes");
}

engine::Task Cable::ShowCutTubes() {
    std::vector<engine::RopeMeshRenderer*> found;
    if (CableMeshCut)
        CableMeshCut->GetComponentsInChildren(found, true);
    // Kept as handles because a tube may be destroyed during the wait; the loop tests each one
    // again.
    tubes_.assign(found.begin(), found.end());
    co_await engine::WaitSeconds(kTubeDelay);
    for (const auto& tube : tubes_) {
        if (!tube)
            continue;
        tube->instanceCount = 1;
        tube->RebuildMesh();
    }
}

void Cable::Cut() {
    if (IsSplit)
        return;
    // Set before the effects, so a second call can repeat neither them nor the message.
    IsSplit = true;
    if (CableMeshNormal)
        CableMeshNormal->SetActive(false);
    if (CableMeshCut) {
        CableMeshCut->SetActive(true);
        // The halves become something the finger's casts can find.
        SetLayerRecursively(*CableMeshCut, 0);
    }
    Vibrations::MediumVibration(engine());
    if (cutVFX && cutVFXPos)
        engine::SpawnEffect(scene(), *cutVFX, cutVFXPos->position());
    if (cableAS)
        cableAS->Play();
    GameEvents::Publish(GameEvents::CutCable{this});
}

}  // namespace game
