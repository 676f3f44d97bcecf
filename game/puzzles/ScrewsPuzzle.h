#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "game/core/StepTypes.h"

namespace engine {
struct Template;
}  // namespace engine

namespace game {

class Screw;
class WedgePoint;

// The seat-box lid: held by screws or levered open at its wedge point, as the mission says.
// When it comes off it drops and, half a second later, announces LidRemoved with its kind.
class ScrewsPuzzle : public engine::Component {
public:
    // Seconds between the lid starting to drop and LidRemoved.
    static constexpr float kAnnounceDelay = 0.5f;

    // Authored. The screws still holding the lid: each leaves the list as it comes out.
    std::vector<engine::Handle<Screw>> screws;
    // The lid itself, with a kinematic rigid body until it comes off, and a collider.
    engine::Handle<engine::GameObject> lid;
    const engine::Template* completedVFX = nullptr;
    engine::Handle<WedgePoint> wedgePoint;

    // Set by Init; carried in LidRemoved.
    OpenLidStepType type = OpenLidStepType::None;

    // Called by the car when the mission's steps are set up.
    void Init(OpenLidStepType openType);
    void OnScrewUnscrewed(Screw& screw);
    void OnWedgedOpen();

private:
    void Completed();
    engine::Task CompletedSequence();
};

}  // namespace game
