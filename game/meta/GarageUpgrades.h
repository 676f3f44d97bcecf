#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "game/core/PrefKeys.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
struct Template;
}  // namespace engine

namespace game {

class MusicManager;

// The garage's three upgrade sections; the names are part of their preference keys.
enum class GarageUpgradeType { Decor = 0, Furniture = 1, Tools = 2 };

inline constexpr std::array<GarageUpgradeType, 3> kGarageUpgradeTypes{
    GarageUpgradeType::Decor, GarageUpgradeType::Furniture, GarageUpgradeType::Tools};

std::string_view GarageUpgradeTypeName(GarageUpgradeType type);

// One bought step of a section: what it shows and hides, and where the camera and the puff go.
struct GarageUpgrade {
    std::vector<engine::Handle<engine::GameObject>> objectsToActivate;
    std::vector<engine::Handle<engine::GameObject>> objectsToDeactivate;
    engine::Handle<engine::Transform> vfxSpawnPoint;
    engine::Handle<engine::Transform> cameraLerpPoint;
};

using GarageObjects = std::vector<GarageUpgrade>;

// The garage's upgrade steps: rebuilds the bought ones at every scene start, prices the next one
// and plays a bought step with its camera flight, puff and pop-in.
class GarageUpgrades : public engine::Component {
public:
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kHoldSeconds = 1.0f;
    static constexpr int kBoughtClip = 0;
    static constexpr int kRevealClip = 4;
    static constexpr const char* kBounceTrigger = "BounceIn";

    // Authored.
    float incrementMult = 0;
    int decorBasePrice = 0;
    int furnitureBasePrice = 0;
    int toolsBasePrice = 0;
    const engine::Template* poofVFXPrefab = nullptr;
    engine::Handle<MusicManager> musicManager;
    GarageObjects decorObjects;
    GarageObjects furnitureObjects;
    GarageObjects toolsObjects;

    // Made from the template on first use and reused.
    engine::Handle<engine::ParticleSystem> poofVFX;

    // Called by the game manager as the scene starts, before this component may be awake.
    void LoadGarageUpgradeData();
    int GetUpgradeCost(int upgradeLevel, GarageUpgradeType type) const;
    // Applies the section's next step with its camera flight; charges nothing.
    void UpgradeSection(GarageUpgradeType type);

    const GarageObjects& Objects(GarageUpgradeType type) const;
    // The stored level, kept within the levels the section's list reaches (0 to steps - 1); a
    // stored value outside them is logged and left in the store as it is.
    int Level(GarageUpgradeType type) const;
    bool IsFlying() const { return flying_; }

private:
    struct Flight {
        const GarageUpgrade* step = nullptr;
        bool revealed = false;
    };

    engine::Task CameraFlight(const GarageUpgrade& step, engine::Transform& camera,
                              engine::Vector3 startPos, engine::Quaternion startRot);
    void Reveal(const GarageUpgrade& step, bool animate);
    void PlayPoof(const engine::Transform& at);

    engine::TaskHandle flightTask_;
    Flight flight_;
    bool flying_ = false;
    // Where the running flight returns the camera to: a step bought while one still flies
    // starts from there, so the camera never ends up at a pose between two flights.
    engine::Vector3 homePos_{0, 0, 0};
    engine::Quaternion homeRot_{1, 0, 0, 0};
};

// The key of one section's stored value ("Decor_Level" and the like).
inline PrefKeys::BuiltIntKey UpgradeKey(const PrefKeys::UpgradeKeyFamily& family,
                                        GarageUpgradeType type) {
    return family.For(GarageUpgradeTypeName(type));
}

}  // namespace game
