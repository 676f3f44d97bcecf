#pragma once

#include <utility>
#include "engine/scene/Component.h"

#include "engine/scene/Object.h"

namespace game {

class Car;
class PuzzleBox;

// Not built yet: the alarm countdown and the step timeline come later.
class HotwireController : public engine::Component {
public:
    engine::Handle<Car> car;
    engine::Handle<PuzzleBox> puzzleBox;

    virtual void Init(engine::Handle<Car> newCar, engine::Handle<PuzzleBox> box) {
        car = std::move(newCar);
        puzzleBox = std::move(box);
    }
    virtual void StartHighJack() {}
};

}  // namespace game
