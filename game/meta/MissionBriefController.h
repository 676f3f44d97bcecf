#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/flow/LevelCars.h"

namespace game {

class LevelGroupConfig;

// Not built yet: the brief screen, its car card and the VIP offer come later. Until then nothing
// publishes CarSelected or MissionBriefClosed on its own.
class MissionBriefController : public engine::Component {
public:
    const LevelGroupConfig* config = nullptr;
    LevelCars missionData;  // the mission record the brief holds
    std::string debugText;  // remote variables as they arrive, for the debug panel

    virtual void Init(const LevelGroupConfig* group) { config = group; }
    virtual void GetLevel(int /*missionNum*/) {}
};

}  // namespace game
