#pragma once

#include <string_view>

#include "engine/base/Types.h"

namespace engine {

// Something with named colours an animation can drive (a renderer's material colour, a UI
// image's tint). Implemented by components of those layers; the animator finds it among the
// components of a track's object and never needs to know their types.
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    // False when this target has no colour called `property`; the animator then asks the next
    // component of the object.
    virtual bool GetAnimatedColor(std::string_view property, Color& out) const = 0;
    virtual void SetAnimatedColor(std::string_view property, Color value) = 0;
};

}  // namespace engine
