#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

// Shared materials by name, so the pieces built by many templates share one look (and one
// edit recolours all of them).
class MaterialLibrary {
public:
    // Null when unknown.
    std::shared_ptr<Material> Find(std::string_view name) const;
    // Throws std::out_of_range for an unknown name.
    std::shared_ptr<Material> Get(std::string_view name) const;
    // Throws std::logic_error when the name is taken.
    std::shared_ptr<Material> Add(Material material);
    // The material of that name; `prototype` is stored under the name the first time.
    std::shared_ptr<Material> GetOrAdd(std::string_view name, const Material& prototype);

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace engine
