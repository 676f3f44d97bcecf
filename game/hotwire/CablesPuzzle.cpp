/*
 * Runs the ignition cable puzzle in stages driven by messages: cuts empty the list of cables, then
 * the loose ends can be dragged until enough contacts have been counted. Init has to run before
 * the first cut, because it makes the subscriptions that carry the puzzle forward. The stages
 * share moveCables: StartDragging sets it, Update drags only while it is set, and the contact that
 * succeeds clears it.
 */
#include "game/hotwire/CablesPuzzle.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/hotwire/Cable.h"
#include "game/hotwire/CableTrigger.h"

namespace game {

// A point x lies on the plane when dot(normal, x) + distance is 0. A normal of (0, 2, 0) through
// (0, 3, 0) is stored as (0, 1, 0) with distance -3.
DragPlane DragPlane::Through(engine::Vector3 normal, engine::Vector3 point) {
    const engine::Vector3 n = glm::normalize(normal);
    return {n, -glm::dot(n, point)};
}

bool DragPlane::Raycast(const engine::Ray& ray, float& enter) const {
    const float along = glm::dot(ray.direction, normal);
    if (std::abs(along) < 1e-6f) {
        enter = 0;
        return false;
    }
    // For that plane, a ray from (0, 5, 0) straight down has along = -1 and enter = (-5 + 3) / -1
    // = 2. A negative result means the plane lies behind the ray's origin.
    enter = (-glm::dot(ray.origin, normal) - distance) / along;
    return enter > 0;
}

void CablesPuzzle::Init() {
    engine().log.Debug("Cables Initialized");
    using E = GameEvents;
    E::Subscribe<E::CutCable>(*this, &CablesPuzzle::OnCutCable);
    E::Subscribe<E::CablesTouched>(*this, &CablesPuzzle::OnCablesTouched);
}

void CablesPuzzle::DropLid() {
    StartCoroutine(DropLidSequence(), "CablesPuzzle.DropLid");
}

engine::Task CablesPuzzle::DropLidSequence() {
    co_await engine::WaitSeconds(kLidDropDelay);
    if (backgroundCol)
        backgroundCol->gameObject().SetActive(true);
    if (!lidRbody)
        co_return;
    // A kinematic body ignores gravity, so the lid hangs in place until this is cleared.
    lidRbody->isKinematic = false;
    lidRbody->useGravity = true;
    lidRbody->WakeUp();
    co_await engine::WaitSeconds(kLidLifetime);
    if (lidRbody)
        engine().scenes.Destroy(lidRbody->gameObject());
}

void CablesPuzzle::OnCutCable(const GameEvents::CutCable& msg) {
    // The earlier size exposes a repeated cut: once the list is empty, 0 < 0 fails and dragging is
    // not started again.
    const auto before = cables.size();
    cables.erase(std::remove_if(cables.begin(), cables.end(),
                                [&](const engine::Handle<Cable>& c) {
                                    return c.get() == msg.answerCable.get();
                                }),
                 cables.end());
    // Only the cut that empties the list moves on; cuts of other cables change nothing.
    if (cables.size() < before && cables.empty())
        StartCoroutine(StartDragging(), "CablesPuzzle.StartDragging");
}

engine::Task CablesPuzzle::StartDragging() {
    co_await engine::WaitSeconds(kDragDelay);
    moveCables = true;
    GameEvents::Publish(GameEvents::OBEvents::OnBoardingTrigger{OnBoardingType::cableDrag});
    GameEvents::Publish(GameEvents::ToolRequirement{ToolType::None});
}

void CablesPuzzle::OnCablesTouched() {
    // This is the count before the decrement. With falseStarts at 2, the first two contacts read 2
    // and 1 and fail; the third reads 0 and succeeds if dragging is on.
    const std::int32_t taken = falseStarts--;
    if (taken <= 0 && moveCables) {
        if (cutCableAS)
            cutCableAS->Play();
        GameEvents::Publish(GameEvents::IgnitionStepComplete{});
        moveCables = false;
        return;
    }
    engine().log.Debug("FAKE START");
}

void CablesPuzzle::Update() {
    if (moveCables)
        DragCables();
}

void CablesPuzzle::DragCables() {
    const engine::Input& input = engine().input;
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera)
        return;
    const engine::Ray ray = camera->ScreenPointToRay(input.mousePosition());

    if (!movingCable) {
        if (input.GetMouseButtonDown(0))
            PickEnd(ray);
    } else {
        float enter = 0;
        if (plane.Raycast(ray, enter)) {
            engine::Transform& end = movingCable->transform();
            end.SetPosition(ray.GetPoint(enter));
            // The sideways offset is added in local space after the world position is set, so the
            // two halves sit on opposite sides of the finger.
            engine::Vector3 local = end.localPosition();
            local.x += movingCable->Bottom() ? -kEndOffset : kEndOffset;
            end.SetLocalPosition(local);
        }
    }

    // Checked after the pick, so a press and release within one frame still lets go of the end.
    if (input.GetMouseButtonUp(0) && movingCable) {
        movingCable->Moving = false;
        movingCable = nullptr;
    }
}

void CablesPuzzle::PickEnd(const engine::Ray& ray) {
    engine().physics.SphereCastAll(ray, kPickRadius, hits_, engine::PhysicsWorld::kInfinity,
                                   engine::LayerMask::DefaultRaycastLayers(),
                                   engine::QueryTriggers::Collide);
    for (const engine::RaycastHit& hit : hits_) {
        auto* end = hit.collider->gameObject().GetComponent<CableTrigger>();
        if (!end)
            continue;
        movingCable = end;
        end->Moving = true;
        // The plane is set once per pick, so the whole drag stays on the plane the end lay in when
        // it was taken.
        plane = DragPlane::Through(end->transform().up(), end->transform().position());
        return;
    }
}

}  // namespace game
