#include "content/models/DoorPuzzleParts.h"

#include <algorithm>

#include "content/audio/GameClips.h"
#include "content/models/Effects.h"
#include "content/models/GlassShards.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

namespace content {

namespace {

using engine::Vector3;

// Thick enough across the glass for the hammer's head to find it from either side.
constexpr float kWindowDepth = 0.06f;
// A window without a drawn mesh (a bare test car) still gets a target of a side window's size.
const Vector3 kDefaultWindow{kWindowDepth, 0.35f, 0.7f};
// The lock: a box reaching through the door's skin, so a tip on the outside touches it. How big
// it is across the door decides how precisely the player must search.
const Vector3 kLockSize{0.1f, 0.1f, 0.1f};

engine::ParticleSystem& AddShatterVFX(engine::GameObject& window,
                                      const engine::BoxCollider& glass) {
    engine::GameObject& go =
        window.scene().CreateGameObject("WindowShatterVFX", &window.transform());
    go.transform().SetLocalPosition(glass.center);
    auto& fx =
        AddBurst(go, {.count = 60,
                      .duration = 0.3f,
                      .lifetime = 1.1f,
                      .speed = 1.1f,
                      .size = 0.03f,
                      .endSize = 0.012f,
                      .from = {0.75f, 0.86f, 1.0f, 0.9f},
                      .to = {0.5f, 0.62f, 0.8f, 0},
                      .gravity = 1.2f,
                      .shapeRadius = std::max(0.05f, std::min(glass.size.y, glass.size.z) * 0.35f),
                      .playOnAwake = false,
                      .stopAction = engine::ParticleStopAction::None});
    auto& sound = go.AddComponent<engine::AudioSource>();
    sound.SetClip(SharedGameClips().windowBreak);
    return fx;
}

}  // namespace

DoorPuzzleParts AddDoorPuzzleParts(engine::GameObject& window, engine::GameObject& lock) {
    DoorPuzzleParts parts;

    auto& glass = window.AddComponent<engine::BoxCollider>();
    glass.size = kDefaultWindow;
    if (auto* renderer = window.GetComponent<engine::MeshRenderer>()) {
        if (const engine::Mesh* mesh = renderer->mesh()) {
            glass.center = mesh->bounds().center();
            // The pane as drawn, thickened across the glass.
            glass.size = glm::max(mesh->bounds().size(), Vector3(kWindowDepth));
        }
    }
    // Off until the car arms it for a window-break mission.
    glass.SetEnabled(false);
    auto& carWindow = window.AddComponent<game::CarWindow>();
    carWindow.col = &glass;
    carWindow.windowShatterVFX = &AddShatterVFX(window, glass);
    AddGlassShards(window, carWindow, glass.center, glass.size);
    parts.window = &carWindow;

    lock.AddComponent<engine::BoxCollider>().size = kLockSize;
    auto& doorLock = lock.AddComponent<game::DoorLock>();
    doorLock.doorUnlockingAudio = SharedGameClips().doorUnlock;
    // The car's source, when the car root already has one; the car builder may set it later.
    doorLock.carAudioSource = lock.GetComponentInParent<engine::AudioSource>();
    parts.lock = &doorLock;
    return parts;
}

}  // namespace content
