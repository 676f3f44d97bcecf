#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"

namespace engine {
class MeshRenderer;
struct Template;
}  // namespace engine

namespace game {

// One figure of the crew in the garage. Locked it stands as a dark-blue silhouette; hired it
// shows its authored colours. Its scene-object name is its preference key, so names are unique.
class CrewMember : public engine::Component {
public:
    static constexpr engine::Color kLockedColor{0, 0, 0.25f, 1};
    static constexpr float kVfxSeconds = 3.0f;

    // Authored.
    engine::Handle<engine::MeshRenderer> mesh;
    const engine::Template* unlockVfx = nullptr;

    // Run time.
    bool isUnlocked = false;
    engine::Color originalColor{1, 1, 1, 1};  // slot 0 as authored

    // Start: remembers the authored colours, reads the hired flag and darkens a locked figure.
    void Start() override;

    // Hires this member: its colours back, its flag stored, a burst of the unlock effect.
    void UnlockMember();

private:
    engine::Task DestroyAfter(engine::Handle<engine::GameObject> effect, float seconds);
    void Paint(bool hired);

    // Every slot of the figure goes dark, so the whole figure reads as a silhouette; these are
    // the authored colours of the slots after the first.
    std::vector<engine::Color> otherColors_;
    bool started_ = false;
};

}  // namespace game
