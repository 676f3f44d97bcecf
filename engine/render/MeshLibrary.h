#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

// Meshes shared by name, so every instance of a template draws the same geometry. The built-in
// primitives "Cube", "Sphere", "Cylinder", "Capsule", "Plane" and "Quad" (default sizes) are
// made on first request.
class MeshLibrary {
public:
    // Null when the name is neither added nor built in.
    std::shared_ptr<const Mesh> Find(std::string_view name);
    // Throws std::out_of_range for an unknown name.
    std::shared_ptr<const Mesh> Get(std::string_view name);
    // Throws std::logic_error when the name is taken (built-in names included). The mesh takes
    // the name it is stored under.
    std::shared_ptr<const Mesh> Add(std::string name, Mesh mesh);
    // The mesh of that name, built by `build` the first time it is asked for.
    std::shared_ptr<const Mesh> GetOrAdd(std::string_view name, const std::function<Mesh()>& build);

private:
    std::shared_ptr<const Mesh> Store(std::string name, Mesh mesh);

    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes_;
};

}  // namespace engine
