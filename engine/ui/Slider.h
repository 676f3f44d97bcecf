#pragma once

#include <algorithm>

#include "engine/scene/Component.h"

namespace engine {

// A value between min and max shown as a bar. The drawing and dragging come with the UI layer.
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;

    float value() const { return value_; }
    void SetValue(float v) { value_ = std::clamp(v, minValue, maxValue); }

private:
    float value_ = 0;
};

}  // namespace engine
