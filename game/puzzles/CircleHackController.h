#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Types.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "game/core/StepTypes.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace game {

class CircleHackView;

// What a phone's ring screen is authored with. The key comes home with the last ring only when
// its list of positions fits the hack (CircleHackController::KeyPositionsNeeded), so one screen
// finishes some difficulties and not others.
struct RingHackPhone {
    int rings = 0;
    int keyPositions = 0;

    // Whether a hack of `difficulty` (clamped as Init clamps it) brings the key home with its
    // last ring.
    bool Serves(Difficulty difficulty) const;
};

// The phone's ignition hack: the padlock's rings stand at random angles, and the player turns
// the active one by dragging around its centre. Within 5 degrees of upright it snaps home, the
// key above drops a step and the next ring takes over; when the key is home the ignition panel
// is told the hack is complete. It has no time limit and cannot be failed.
class CircleHackController : public engine::Component {
public:
    static constexpr float kSnapWindow = 5;  // degrees either side of upright
    static constexpr float kMinStartAngle = 10;
    static constexpr float kMaxStartAngle = 350;
    static constexpr float kSnapTime = 0.4f;
    static constexpr float kKeyDropTime = 0.5f;
    static constexpr float kCompleteDelay = 0.5f;
    static constexpr int kTickDegrees = 10;
    // Clips by index.
    static constexpr int kTickClip = 0;
    static constexpr int kRingClickClip = 1;
    static constexpr int kUnlockClip = 2;

    // Authored.
    engine::Handle<CircleHackView> view;
    const engine::Sprite* unlockedSprite = nullptr;
    std::vector<float> keyPositions;  // the key's local y, step by step down
    engine::Handle<engine::GameObject> successVFX;
    engine::Color successColor{0.2f, 0.8f, 0.4f, 1};
    engine::Handle<engine::AudioSource> audioSource;
    std::vector<engine::AudioClipPtr> clips;
    engine::Color neutralRingColor{1, 1, 1, 0.5f};

    // Run-time state.
    bool isHacking = false;
    engine::Handle<engine::Camera> cam;
    engine::Vector3 ringScreenPos{0};
    engine::Vector3 dirToMouse{0};
    engine::Vector3 currDirMouse{0};
    engine::Vector3 camForward{0, 0, 1};
    float currRingAngle = 0;
    float angle = 0;
    int lastTickNum = 0;
    int tickCounter = 0;
    int currentRing = 0;
    int currKeyIndex = 0;
    int ringDifficulty = 3;

    // By the player on arrival at the ignition: the difficulty is the number of rings to
    // solve. Beginner (no ring) plays one ring, and more rings than the padlock has play all.
    void Init(Difficulty dif);

    void Update() override;

    // How many key positions a hack of `rings` rings out of `ringCount` needs for the key to
    // come home with the last ring.
    static int KeyPositionsNeeded(int ringCount, int rings);
    // The rings and key positions this screen has.
    RingHackPhone Phone() const;

private:
    void HackStart();
    void CircleMotion();
    engine::Task SnapRingToPosition();
    void CheckIfLastRing(int solvedRing);
    engine::Task LowerKey(bool lastRing);
    engine::Image* Ring(int index) const;
    engine::Vector3 RingScreenPosition(int index) const;
    float RingAngle(int index) const;
    void SetRingAngle(int index, float degrees);
    int RingCount() const;
    void Play(int clip);
};

}  // namespace game
