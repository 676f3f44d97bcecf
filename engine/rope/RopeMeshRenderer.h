#pragma once

#include <memory>
#include <vector>

#include "engine/base/Types.h"

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Mesh;
class Rope;
class RopeSystem;

// Draws a rope as a tube through its particles. It owns the mesh of its sibling MeshFilter
// (the sibling MeshRenderer supplies the material) and rewrites it in place after every rope
// step, so a moving rope allocates nothing. While `instanceCount` is 0 the tube is empty: a
// cable that is not on show yet costs nothing to draw.
class RopeMeshRenderer : public Component {
public:
    // Authored; the sibling rope when unset.
    Handle<Rope> rope;
    float radius = 0.006f;
    int sides = 6;
    int instanceCount = 1;

    // Rewrites the tube from the rope's current particles.
    void RebuildMesh();
    const Mesh* mesh() const { return mesh_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureTopology(int rings, int ringSides);

    std::shared_ptr<Mesh> mesh_;
    std::vector<Vector2> circle_;  // cos and sin of each side's angle
    int rings_ = 0;
    int sides_ = 0;
    bool empty_ = true;
};

}  // namespace engine
