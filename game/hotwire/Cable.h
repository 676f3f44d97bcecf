#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"

namespace engine {
class AudioSource;
class RopeMeshRenderer;
struct Template;
}  // namespace engine

namespace game {

// One cable of the ignition loom: whole until the wire cutter goes through it, then two loose
// halves whose ends (CableTriggers) the finger can drag.
class Cable : public engine::Component {
public:
    // Seconds after the cable wakes before its cut halves draw their tubes.
    static constexpr float kTubeDelay = 3;

    // Authored.
    engine::Handle<engine::GameObject> CableMeshNormal;
    engine::Handle<engine::GameObject> CableMeshCut;  // inactive until cut
    const engine::Template* cutVFX = nullptr;         // optional
    const engine::Template* sparkVfx = nullptr;       // optional
    engine::Handle<engine::Transform> cutVFXPos;
    engine::Handle<engine::AudioSource> cableAS;

    bool IsSplit = false;

    const engine::Template* SparkVfx() const { return sparkVfx; }
    engine::Transform* CutVFXPos() const { return cutVFXPos.get(); }

    // Start: the cut halves' tubes are asked to draw a little later, once the ropes settled.
    void Start() override;
    // Swaps the whole cable for its halves and reports the cut; a split cable is left alone.
    void Cut();

private:
    engine::Task ShowCutTubes();

    std::vector<engine::Handle<engine::RopeMeshRenderer>> tubes_;
};

}  // namespace game
