#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {

// The pictures the renderer knows how to draw procedurally; the game has no image files.
enum class SpriteShape {
    RoundedRect,
    Circle,
    Ring,
    Triangle,
    Arrow,
    Check,
    Cross,
    Plus,
    Star,
    Lock,
    Gear,
    Car,
    Coin,
    Cash,
    // Hotwire step icons.
    StepButton,
    StepSwitch,
    StepFuse,
    StepChip,
    StepPipe,
    // A soft elliptical darkening for screen edges: clear inside `innerRatio`, rising smoothly
    // to the full colour at the rectangle's corners.
    Vignette,
    // A spanner on the slant: tools and the garage's workshop, never settings (the gear).
    Wrench,
};

// A named picture: a shape and the few numbers that shape reads. It is drawn stretched to the
// image's rectangle and multiplied by the image's colour.
struct Sprite {
    std::string name;
    SpriteShape shape = SpriteShape::RoundedRect;
    // RoundedRect: corner radius in canvas units, so it stays the same when the image grows.
    float cornerRadius = 0;
    // Stroke width as a share of the shorter side (Ring, Arrow, Check, Cross, Plus); 0 fills.
    float thickness = 0;
    // Ring hole and Star inner points, as a share of the outer radius; the Vignette's clear
    // middle, as a share of the way from the centre to an edge.
    float innerRatio = 0.5f;
    // Star points, Gear teeth.
    int points = 5;
    // Degrees counter-clockwise from pointing up (Triangle, Arrow).
    float angle = 0;
    // The size Image::SetNativeSize gives the image, in canvas units.
    Vector2 nativeSize{100, 100};
};

}  // namespace engine
