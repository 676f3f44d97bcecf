#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ray.h"
#include "engine/base/Types.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "game/core/GameEvents.h"

namespace engine {
class AudioSource;
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class Cable;
class CableTrigger;

// The plane a held cable end slides in: every point p with dot(normal, p) + distance = 0.
struct DragPlane {
    engine::Vector3 normal{0, 1, 0};
    float distance = 0;

    static DragPlane Through(engine::Vector3 normal, engine::Vector3 point);
    // Where the ray crosses the plane ahead of its origin; false when parallel or behind.
    bool Raycast(const engine::Ray& ray, float& enter) const;
};

// The wired ignition: a covered loom of cables. The cover falls when the player arrives; every
// cable is cut with the wire cutter; then the loose ends are dragged together, and after the
// authored number of false starts the next touch starts the engine.
class CablesPuzzle : public engine::Component {
public:
    static constexpr float kLidDropDelay = 0.25f;  // seconds after arrival
    static constexpr float kLidLifetime = 2;       // seconds the falling cover is kept
    static constexpr float kDragDelay = 0.2f;      // seconds after the last cut
    static constexpr float kPickRadius = 0.01f;
    // Local x offset of a held end from the finger: bottom ends one way, top ends the other,
    // so two held halves never sit on the same spot.
    static constexpr float kEndOffset = 0.05f;

    // Authored.
    std::vector<engine::Handle<Cable>> cables;   // still to cut
    engine::Handle<engine::Rigidbody> lidRbody;  // the cover, kinematic until it drops
    engine::Handle<engine::Collider> backgroundCol;
    engine::Handle<engine::AudioSource> cutCableAS;  // the engine starting
    std::int32_t falseStarts = 0;

    bool moveCables = false;
    engine::Handle<CableTrigger> movingCable;
    DragPlane plane;

    // By the ignition box for a wired ignition: listens to cuts and touches for this
    // component's life.
    void Init();
    // By the ignition box on arrival: the cover drops a moment later.
    void DropLid();

    void Update() override;

    void OnCutCable(const GameEvents::CutCable& msg);
    void OnCablesTouched();

private:
    engine::Task DropLidSequence();
    engine::Task StartDragging();
    void DragCables();
    void PickEnd(const engine::Ray& ray);

    std::vector<engine::RaycastHit> hits_;  // reused by every pick
};

}  // namespace game
