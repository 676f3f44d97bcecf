#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

// The mesh a sibling MeshRenderer draws. Meshes are shared and read-only through the filter;
// code that rebuilds a mesh keeps its own pointer to it and calls Mesh::MarkModified.
class MeshFilter : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
};

}  // namespace engine
