#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The car card of the mission brief: name, price, difficulty badge and the button that takes
// the job. Controls only; the brief fills it.
class MissionBriefCarOptionView : public engine::Component {
public:
    engine::Handle<engine::Text> carName;
    engine::Handle<engine::GameObject> easy;
    engine::Handle<engine::GameObject> medium;
    engine::Handle<engine::GameObject> hard;
    engine::Handle<engine::Text> carPrice;
    engine::Handle<engine::GameObject> special;  // always hidden
    engine::Handle<engine::Image> carIcon;       // shown for a car with no drawing of its own
    // A side view of each car model, by its template's name; the one of the card's car is shown,
    // its painted parts in the car's colour (by its colour index).
    struct CarDrawing {
        std::string templateName;
        engine::Handle<engine::GameObject> root;
        std::vector<engine::Handle<engine::Image>> paintParts;
        std::vector<engine::Handle<engine::Image>> rimParts;  // the pale edge round the shape
        std::vector<engine::Color> paints;
    };
    std::vector<CarDrawing> carDrawings;
    engine::Handle<engine::Button> takeCar;
    engine::Handle<engine::Button> takeAdCar;  // present, not driven
    engine::Handle<engine::Button> skipCar;    // present, not driven
};

}  // namespace game
