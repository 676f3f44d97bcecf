#pragma once

#include <deque>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace engine {

// Sprites by name: the built-in set (see SpriteRegistry.cpp for the names) and any that content
// adds. Addresses stay valid for the registry's life, so images and data assets keep pointers.
class SpriteRegistry {
public:
    SpriteRegistry();
    SpriteRegistry(const SpriteRegistry&) = delete;
    SpriteRegistry& operator=(const SpriteRegistry&) = delete;

    // Null when there is none: the loader that asked names the asset and field.
    const Sprite* Find(std::string_view name) const;
    // Adds or replaces by name; a replaced sprite keeps its address.
    const Sprite& Add(Sprite sprite);
    int count() const { return static_cast<int>(sprites_.size()); }

private:
    std::deque<Sprite> sprites_;
};

}  // namespace engine
