#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/Wallet.h"

namespace game {

class Car;
class LevelCompleteController;

// Not built yet: the getaway comes later. The game manager activates its object on a win.
class OutroManager : public engine::Component {
public:
    void Init(LevelCompleteController* /*completeController*/, Wallet* /*wallet*/,
              engine::Handle<Car> /*car*/, int /*currentLvl*/) {}
    void StopSequence() {}
};

}  // namespace game
