#pragma once

#include "engine/render/Light.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

// The torch the player works by: its light comes on at the first work position (the wheel or
// the door) and stays on through the lid, the box and the ignition, so every close-up is lit
// whatever the street's lamps reach; it goes out when the mission is decided. On the walk up
// to the car it is off, so the street keeps its own night.
class WorkLamp : public engine::Component {
public:
    // Authored: the lamp it switches, off until the player reaches the car.
    engine::Handle<engine::Light> lamp;

    // Awake: switches the lamp off and listens for the work positions.
    void Awake() override;

    bool lit() const { return lamp && lamp->enabled(); }

private:
    void SetLit(bool on);
};

}  // namespace game
