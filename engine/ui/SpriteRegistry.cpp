/*
 * Fills a name-keyed store with the built-in sprites on construction, then serves lookups and
 * accepts additions through the same Add. Names are unique: adding one that exists overwrites that
 * entry, so content can restyle a built-in sprite and pointers already handed out see the new
 * picture.
 */
#include "engine/ui/SpriteRegistry.h"

#include <utility>

namespace engine {

namespace {

// Fields not set here keep the defaults from Sprite, such as a 100x100 native size and 5 points.
Sprite Make(const char* name, SpriteShape shape) {
    Sprite s;
    s.name = name;
    s.shape = shape;
    return s;
}

}  // namespace

SpriteRegistry::SpriteRegistry() {
    // Panels and buttons.
    Sprite panel = Make("rounded_rect", SpriteShape::RoundedRect);
    panel.cornerRadius = 24;
    Add(panel);
    // Shares the rounded shape but keeps the default corner radius of 0, which gives square
    // corners.
    Sprite square = Make("rect", SpriteShape::RoundedRect);
    Add(square);
    Sprite pill = Make("pill", SpriteShape::RoundedRect);
    pill.cornerRadius = 1e4f;  // clamped by the renderer to half the shorter side
    pill.nativeSize = {240, 100};
    Add(pill);
    Add(Make("circle", SpriteShape::Circle));
    Sprite ring = Make("ring", SpriteShape::Ring);
    // The hole reaches 0.8 of the outer radius, leaving a band one fifth of the radius wide.
    ring.innerRatio = 0.8f;
    Add(ring);

    // Symbols.
    Add(Make("triangle", SpriteShape::Triangle));
    Sprite arrow = Make("arrow", SpriteShape::Arrow);
    arrow.thickness = 0.2f;
    Add(arrow);
    // Copied from the finished arrow, so the stroke width carries over. Angles run
    // counter-clockwise from up: 90 points left and -90 points right.
    Sprite left = arrow;
    left.name = "arrow_left";
    left.angle = 90;
    Add(left);
    Sprite right = arrow;
    right.name = "arrow_right";
    right.angle = -90;
    Add(right);
    Sprite check = Make("check", SpriteShape::Check);
    check.thickness = 0.18f;
    Add(check);
    Sprite cross = Make("cross", SpriteShape::Cross);
    cross.thickness = 0.18f;
    Add(cross);
    Sprite plus = Make("plus", SpriteShape::Plus);
    plus.thickness = 0.2f;
    Add(plus);
    Sprite star = Make("star", SpriteShape::Star);
    star.innerRatio = 0.45f;
    Add(star);
    Add(Make("lock", SpriteShape::Lock));
    Sprite gear = Make("gear", SpriteShape::Gear);
    gear.points = 8;
    gear.innerRatio = 0.35f;
    Add(gear);
    Add(Make("wrench", SpriteShape::Wrench));

    // Game pictures.
    Sprite car = Make("car", SpriteShape::Car);
    car.nativeSize = {200, 100};
    Add(car);
    Add(Make("coin", SpriteShape::Coin));
    Sprite cash = Make("cash", SpriteShape::Cash);
    cash.nativeSize = {160, 100};
    Add(cash);

    // Hotwire steps.
    Add(Make("step_button", SpriteShape::StepButton));
    Add(Make("step_switch", SpriteShape::StepSwitch));
    Add(Make("step_fuse", SpriteShape::StepFuse));
    Add(Make("step_chip", SpriteShape::StepChip));
    Add(Make("step_pipe", SpriteShape::StepPipe));

    // Screen-edge shading.
    Add(Make("vignette", SpriteShape::Vignette));
}

// A linear scan with an exact, case-sensitive match. The pointer stays good after later additions,
// but the sprite behind it changes if its name is added again.
const Sprite* SpriteRegistry::Find(std::string_view name) const {
    for (const Sprite& s : sprites_) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

const Sprite& SpriteRegistry::Add(Sprite sprite) {
    for (Sprite& s : sprites_) {
        if (s.name == sprite.name) {
            // Assigning into the existing element keeps its address and leaves count() unchanged.
            s = std::move(sprite);
            return s;
        }
    }
    // Appending to a deque does not move its existing elements; a vector could reallocate and
    // leave every stored sprite pointer dangling.
    sprites_.push_back(std::move(sprite));
    return sprites_.back();
}

}  // namespace engine
