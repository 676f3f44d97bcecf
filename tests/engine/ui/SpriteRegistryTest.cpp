/*
 * Checks that the sprite registry finds its built-in shapes by name and that a sprite's address
 * stays fixed once it is registered. Code that holds a pointer to a sprite relies on this: neither
 * replacing an entry nor adding many more may move it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/SpriteRegistry.h"

using namespace engine;

TEST(SpriteRegistry, KnowsTheBuiltInShapesByName) {
    const SpriteRegistry sprites;
    const struct {
        const char* name;
        SpriteShape shape;
    } cases[] = {
        {"rounded_rect", SpriteShape::RoundedRect},
        {"circle", SpriteShape::Circle},
        {"ring", SpriteShape::Ring},
        {"triangle", SpriteShape::Triangle},
        {"arrow", SpriteShape::Arrow},
        {"check", SpriteShape::Check},
        {"cross", SpriteShape::Cross},
        {"star", SpriteShape::Star},
        {"lock", SpriteShape::Lock},
        {"gear", SpriteShape::Gear},
        {"wrench", SpriteShape::Wrench},
        {"car", SpriteShape::Car},
        {"coin", SpriteShape::Coin},
        {"cash", SpriteShape::Cash},
        {"step_button", SpriteShape::StepButton},
        {"step_switch", SpriteShape::StepSwitch},
        {"step_fuse", SpriteShape::StepFuse},
        {"step_chip", SpriteShape::StepChip},
        {"step_pipe", SpriteShape::StepPipe},
    };
    for (const auto& c : cases) {
        const Sprite* s = sprites.Find(c.name);
        // Stops here on a missing name, since the next line reads through the pointer.
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->shape, c.shape) << c.name;
    }
    EXPECT_EQ(sprites.Find("no such sprite"), nullptr);
}

TEST(SpriteRegistry, AddingUnderAKnownNameReplacesInPlace) {
    SpriteRegistry sprites;
    const Sprite* coin = sprites.Find("coin");
    Sprite gold;
    gold.name = "coin";
    gold.shape = SpriteShape::Coin;
    gold.nativeSize = {64, 64};
    const Sprite& added = sprites.Add(gold);
    EXPECT_EQ(&added, coin);  // images holding the old pointer see the new look
    // Read through the pointer taken before the replacement, so the new size shows that the entry
    // itself was overwritten.
    EXPECT_EQ(coin->nativeSize, Vector2(64, 64));

    Sprite badge;
    badge.name = "badge";
    badge.shape = SpriteShape::Circle;
    const Sprite& b = sprites.Add(badge);
    // A hundred further sprites would push a store that moves its elements on growth into doing
    // so, and the first address would change.
    for (int i = 0; i < 100; ++i) {
        Sprite more;
        more.name = "extra" + std::to_string(i);
        sprites.Add(more);
    }
    EXPECT_EQ(sprites.Find("badge"), &b);  // addresses survive growth
}
