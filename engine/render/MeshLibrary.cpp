/*
 * Hands out shared read-only meshes by name, generating the primitives on first request. Find
 * looks among the stored meshes, then among the built-in names; Get and GetOrAdd start from it,
 * and whatever enters the map goes through Store.
 */
#include "engine/render/MeshLibrary.h"

#include <stdexcept>

#include "engine/render/Primitives.h"

namespace engine {
namespace {

// Returns the builder without running it, so Add can test a name without generating geometry. An
// unknown name gives an empty function, which tests false.
std::function<Mesh()> BuiltIn(std::string_view name) {
    if (name == "Cube")
        return [] { return primitives::Cube(); };
    if (name == "Sphere")
        return [] { return primitives::Sphere(); };
    if (name == "Cylinder")
        return [] { return primitives::Cylinder(); };
    if (name == "Capsule")
        return [] { return primitives::Capsule(); };
    if (name == "Plane")
        return [] { return primitives::Plane(); };
    if (name == "Quad")
        return [] { return primitives::Quad(); };
    return {};
}

}  // namespace

std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) {
    if (auto it = meshes_.find(name); it != meshes_.end())
        return it->second;
    if (auto build = BuiltIn(name))
        return Store(std::string(name), build());
    return nullptr;
}

std::shared_ptr<const Mesh> MeshLibrary::Get(std::string_view name) {
    auto mesh = Find(name);
    if (!mesh)
        throw std::out_of_range("no mesh named " + std::string(name));
    return mesh;
}

std::shared_ptr<const Mesh> MeshLibrary::Add(std::string name, Mesh mesh) {
    // Refused even if the primitive has not been generated yet; otherwise the added mesh would
    // take its place in Find.
    if (BuiltIn(name))
        throw std::logic_error("mesh name taken by a built-in primitive: " + name);
    return Store(std::move(name), std::move(mesh));
}

std::shared_ptr<const Mesh> MeshLibrary::Store(std::string name, Mesh mesh) {
    // The mesh takes the library name, whatever its builder called it. This must come before name
    // is moved into the map.
    mesh.name = name;
    auto shared = std::make_shared<const Mesh>(std::move(mesh));
    auto [it, inserted] = meshes_.try_emplace(std::move(name), shared);
    if (!inserted)
        throw std::logic_error("mesh added twice: " + it->first);
    return shared;
}

std::shared_ptr<const Mesh> MeshLibrary::GetOrAdd(std::string_view name,
                                                  const std::function<Mesh()>& build) {
    if (auto found = Find(name))
        return found;
    // build runs only when the name is unknown.
    return Add(std::string(name), build());
}

}  // namespace engine
