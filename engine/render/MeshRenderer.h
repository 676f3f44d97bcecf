#pragma once

#include <memory>
#include <vector>

#include "engine/anim/ColorTarget.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class Mesh;

enum class ShadowCasting { Off, On, ShadowsOnly };

// Draws the mesh of the sibling MeshFilter, sub-mesh i with material slot i (the last slot
// covers any sub-meshes beyond). Registered with the render world while active and enabled.
//
// Materials are shared: editing a shared material changes every renderer that uses it. The
// first call to material() or materials() replaces the slots with copies owned by this
// renderer, so writes through them change this renderer only; later calls return the same
// copies until sharedMaterials is changed again. Animations drive the colours "color" and
// "emissionColor" of slot 0 the same way, through this renderer's own copy.
class MeshRenderer : public Component, public ColorTarget {
public:
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    ShadowCasting castShadows = ShadowCasting::On;
    bool receiveShadows = true;

    // Slot 0, or null when there is none.
    Material* sharedMaterial() const;
    // Makes `material` the only slot, shared.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of slot 0; a renderer with no slot gets a fresh default material.
    Material& material();
    // This renderer's own copies of every slot.
    const std::vector<std::shared_ptr<Material>>& materials();
    // Makes `material` slot 0 and counts it as this renderer's own: no copy is made of it.
    void SetMaterial(std::shared_ptr<Material> material);
    // Whether the material in `slot` is a copy (or an adopted material) of this renderer.
    bool HasOwnMaterial(int slot) const;

    // The mesh of the sibling MeshFilter, or null.
    const Mesh* mesh() const;
    // World-space box around the mesh; an empty box at the object's position without a mesh.
    Bounds bounds() const;

    bool GetAnimatedColor(std::string_view property, Color& out) const override;
    void SetAnimatedColor(std::string_view property, Color value) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    Material& OwnSlot(std::size_t slot);

    // Materials this renderer made or adopted; a slot is its own when it points at one of them.
    std::vector<std::shared_ptr<Material>> own_;
};

}  // namespace engine
