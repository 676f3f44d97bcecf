/*
 * Arms the way the seat-box lid is to be opened and finishes the job once it is. For a wedge, Init
 * hides the screws and enables the wedge point; for screws, it hooks a callback to each one and
 * disables the wedge point. Both ways meet in Completed, whose coroutine frees the lid, plays the
 * effects and, after a delay, announces the removal.
 */
#include "game/puzzles/ScrewsPuzzle.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpawnEffect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/GameEvents.h"
#include "game/core/Vibrations.h"
#include "game/puzzles/Screw.h"
#include "game/puzzles/WedgePoint.h"

namespace game {

void ScrewsPuzzle::Init(OpenLidStepType openType) {
    type = openType;
    // The callbacks live on parts of this same box, but a handle keeps them harmless anyway.
    engine::Handle<ScrewsPuzzle> self(this);
    switch (type) {
        case OpenLidStepType::WedgeOpen:
            for (const auto& screw : screws) {
                if (screw)
                    screw->gameObject().SetActive(false);
            }
            if (wedgePoint) {
                // The screwdriver looks for an enabled collider when it first starts, so Init has
                // to run before that.
                if (wedgePoint->col)
                    wedgePoint->col->SetEnabled(true);
                wedgePoint->Opened = [self] {
                    if (self)
                        self->OnWedgedOpen();
                };
            }
            break;
        case OpenLidStepType::Screws:
            for (const auto& screw : screws) {
                if (!screw)
                    continue;
                screw->Unscrewed = [self](Screw& s) {
                    if (self)
                        self->OnScrewUnscrewed(s);
                };
            }
            if (wedgePoint && wedgePoint->col)
                wedgePoint->col->SetEnabled(false);
            break;
        case OpenLidStepType::None:
            break;
    }
}

// Finds the screw by identity and drops it from the list, so a second report from the same screw
// is ignored. With three screws, the third distinct report empties the list and completes the lid.
void ScrewsPuzzle::OnScrewUnscrewed(Screw& screw) {
    auto it = std::find(screws.begin(), screws.end(), &screw);
    if (it == screws.end())
        return;
    screws.erase(it);
    if (screws.empty())
        Completed();
}

void ScrewsPuzzle::OnWedgedOpen() {
    Completed();
}

void ScrewsPuzzle::Completed() {
    StartCoroutine(CompletedSequence(), "ScrewsPuzzle.Completed");
}

engine::Task ScrewsPuzzle::CompletedSequence() {
    // On the wedge path the hidden screws are still listed. On the screws path the list is already
    // empty, so the last screw's callback, which led here, is not cleared while it runs.
    for (const auto& screw : screws) {
        if (screw)
            screw->Unscrewed = nullptr;
    }
    if (lid) {
        if (auto* body = lid->GetComponent<engine::Rigidbody>()) {
            body->useGravity = true;
            body->isKinematic = false;
            body->WakeUp();
        }
    }
    Vibrations::SuccessVibration(engine());
    if (completedVFX) {
        // Attached to the lid's parent, not the lid, so the effect does not fall with it.
        engine::Transform* parent = lid ? lid->transform().parent() : nullptr;
        engine::SpawnEffect(scene(), *completedVFX, transform().position(), transform().rotation(),
                            parent);
    }
    co_await engine::WaitSeconds(kAnnounceDelay);
    GameEvents::Publish(GameEvents::LidRemoved{type});
    GameEvents::Publish(GameEvents::ShowMessage{});
}

}  // namespace game
