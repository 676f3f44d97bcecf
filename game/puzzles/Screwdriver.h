#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Types.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "game/core/Equipment.h"

namespace engine {
class AudioSource;
class Collider;
struct Template;
}  // namespace engine

namespace game {

class KeyHole;
class WedgePoint;

// The screwdriver in the hand. On the seat-box lid it turns screws out (it spins while it
// touches one) or, for the wedge kind, flies into the lid's gap on its first switch-on and
// levers the lid open with three downward drags. At a jammed ignition it is rammed into the key
// hole and turned.
class Screwdriver : public Equipment {
public:
    Screwdriver() { type = ToolType::ScrewDriver; }

    // Viewport heights of downward travel that count as a full levering drag.
    static constexpr float kFullDrag = 0.15f;
    // Seconds the screwdriver takes to fly into the wedge point.
    static constexpr float kWedgeInTime = 0.5f;
    // Ignition mode: each of the two moves to the key hole, the pause between them, the ram's
    // accumulated travel and the settling before the turn is accepted, all in seconds.
    static constexpr float kJamMoveTime = 0.25f;
    static constexpr float kJamRamTime = 0.25f;
    static constexpr float kJamSettleTime = 0.5f;
    // Viewport heights of upward travel that turn the ignition.
    static constexpr float kFullTwist = 0.15f;

    // Authored.
    engine::Handle<engine::Transform> model;   // the visible screwdriver, spun and turned
    float rotationSpeed = 720;                 // degrees per second about model's forward axis
    const engine::Template* jamVFX = nullptr;  // ignition mode
    engine::Handle<engine::Transform> vfxPos;  // ignition mode
    const engine::Template* wedgeVFX = nullptr;
    engine::Handle<engine::AudioSource> screwDriverAS;
    // 0: levering creak, 1: the lid popping, 2: the ignition jam.
    std::vector<engine::AudioClipPtr> clips;

    // True while the screwdriver's trigger volume touches a screw (one flag, not a count).
    bool canRotate = false;

    // Where it sat in the hand before wedging itself in.
    engine::Vector3 ogPos{0, 0, 0};
    engine::Handle<engine::Transform> ogParent;
    // Viewport coordinates: the start of the current drag and the point a full drag away.
    engine::Vector3 mouseStartPos{0, 0, 0};
    engine::Vector3 mouseEndPos{0, 0, 0};
    engine::Handle<WedgePoint> wedgePoint;
    engine::Handle<KeyHole> keyHole;         // ignition mode
    engine::Quaternion initRot{1, 0, 0, 0};  // ignition mode
    float percentDistance = 0;               // progress of the current drag, 0..1
    float lerpPercent = 0;                   // the same before clamping
    float latestPercent = 0;                 // best progress so far; survives lifting the finger
    int sectionCount = 0;                    // levering sections passed, 0..2
    int jamSectionCount = 0;                 // ignition mode
    bool readyToOpen = false;                // wedged in: levering is accepted
    bool readyForIgnition = false;
    bool opening = false;   // set at every touch-down, cleared at each levering section
    bool twisting = false;  // set at every touch-down; ignition mode
    bool rotationsSet = false;

    // First switch-on (the tool is built hidden, so this is on arrival at the lid): wedges
    // itself into an enabled wedge point, if the scene has one.
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // By the player on arrival at a jammed ignition, once the screwdriver is in hand: rams it
    // into the scene's key hole; then one upward swipe turns it.
    void Jam();

private:
    engine::Task WedgeToPoint();
    engine::Task JamSequence();
    // One 0.25 s glide onto `target`, reaching it on the last frame.
    engine::Task MoveOnto(engine::Handle<engine::Transform> target);
    void HandleJamIgnition();
    void HandleWedgeOpening();
    void WedgeSucceeded();
    void PassSection();
    // The drag's y in viewport coordinates.
    float PointerViewportY() const;
};

}  // namespace game
