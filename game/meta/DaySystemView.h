#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

// The day row on the garage home: the day's title, the current and the next day's numbers and
// one pip per mission of the day, in order.
class DaySystemView : public engine::Component {
public:
    engine::Handle<engine::Text> currentDayTitle;
    engine::Handle<engine::Text> currentDayText;
    engine::Handle<engine::Text> nextDayText;
    const engine::Sprite* pipCompleteSprite = nullptr;
    const engine::Sprite* pipIncompleteSprite = nullptr;
    std::vector<engine::Handle<engine::Image>> dayPips;
    // Centre to centre along the row; 0 leaves the pips where they were built.
    float pipSpacing = 0;

    // Spaces the shown pips evenly about the row's middle, so a short day is not lopsided.
    void CentrePips();
};

}  // namespace game
