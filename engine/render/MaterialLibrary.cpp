/*
 * Keeps one shared Material per name. Lookups go through Find and insertions through Add, and the
 * pointers handed out refer to the stored object itself, so an edit through one is seen by all
 * holders.
 */
#include "engine/render/MaterialLibrary.h"

#include <stdexcept>

namespace engine {

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name) const {
    auto material = Find(name);
    if (!material)
        throw std::out_of_range("no material named " + std::string(name));
    return material;
}

std::shared_ptr<Material> MaterialLibrary::Add(Material material) {
    // Copied out first, because the next line moves the material and its name away.
    std::string key = material.name;
    auto shared = std::make_shared<Material>(std::move(material));
    auto [it, inserted] = materials_.try_emplace(std::move(key), shared);
    if (!inserted)
        throw std::logic_error("material added twice: " + it->first);
    return shared;
}

std::shared_ptr<Material> MaterialLibrary::GetOrAdd(std::string_view name,
                                                    const Material& prototype) {
    if (auto found = Find(name))
        return found;
    Material m = prototype;
    // Add files a material under its own name, so the copy is renamed before it goes in.
    m.name = std::string(name);
    return Add(std::move(m));
}

}  // namespace engine
