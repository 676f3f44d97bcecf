#pragma once

#include <vector>

#include "engine/platform/Application.h"
#include "engine/scene/Component.h"

namespace game {

// Phone and tablet models the iOS settings are kept for; only the default record is used.
enum class DeviceGeneration { Unknown = 0 };

struct IOSSettings {
    DeviceGeneration generation = DeviceGeneration::Unknown;
    int quality = 5;
    bool halfRes = false;
};

// Start-up settings of the device: the frame-rate target, the screen kept awake, and once per
// process a quality level and rendering resolution picked from the screen and the memory.
class DeviceManager : public engine::Component {
public:
    int targetFPS = 30;  // 0 counts as 30
    bool screenNeverSleep = true;
    IOSSettings defaultIos;

    // Awake: the object was created; the settings apply at once, before any frame is drawn.
    void Awake() override;

    void SetQuality();
    void SetQualityLevel(int level);
    void SetFullRes();
    void SetHalfRes();

    // Whether the selection has run in this process.
    bool hasRun() const;

private:
    void LogResolution(int width, int height);
};

}  // namespace game
