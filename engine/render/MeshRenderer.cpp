/*
 * Ties a mesh and a list of material slots to the render world, and keeps changes to one
 * renderer's materials from reaching others. Reads go through sharedMaterials as it stands, while
 * material(), materials() and SetAnimatedColor go through OwnSlot, which swaps a slot's shared
 * material for a private copy recorded in own_. Ownership is decided by pointer: a slot is private
 * when its material is also in own_.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// The axis-aligned box around `b` carried through `m`: each new half-size is the sum of the
// box's half-sizes projected on that axis.
Bounds Transformed(const Bounds& b, const Matrix4& m) {
    const Vector3 center = Vector3(m * Vector4(b.center(), 1));
    const Vector3 extents = b.extents();
    Vector3 e{0, 0, 0};
    for (int row = 0; row < 3; ++row) {
        // Absolute values keep negative entries from cancelling: a quarter turn about Z turns
        // half-sizes (1, 2, 3) into (2, 1, 3).
        for (int col = 0; col < 3; ++col)
            e[row] += std::abs(m[col][row]) * extents[col];
    }
    return Bounds::FromCenterExtents(center, e);
}

}  // namespace

Material* MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterials.assign(1, std::move(material));
}

bool MeshRenderer::HasOwnMaterial(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(sharedMaterials.size()) || !sharedMaterials[slot])
        return false;
    const Material* m = sharedMaterials[slot].get();
    return std::any_of(own_.begin(), own_.end(), [m](const auto& o) { return o.get() == m; });
}

Material& MeshRenderer::OwnSlot(std::size_t slot) {
    // An empty slot does not count as own, so it falls through and gets a default material.
    if (HasOwnMaterial(static_cast<int>(slot)))
        return *sharedMaterials[slot];
    // Copies that no slot uses any more are let go first, so repeated swaps do not pile up.
    std::erase_if(own_, [this](const auto& o) {
        return std::find(sharedMaterials.begin(), sharedMaterials.end(), o) ==
               sharedMaterials.end();
    });
    const std::shared_ptr<Material>& shared = sharedMaterials[slot];
    auto copy = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    copy->name = (shared ? shared->name : std::string("Default")) + " (Instance)";
    // own_ takes its reference before the move below empties `copy`.
    own_.push_back(copy);
    sharedMaterials[slot] = std::move(copy);
    return *sharedMaterials[slot];
}

Material& MeshRenderer::material() {
    if (sharedMaterials.empty())
        sharedMaterials.emplace_back();
    return OwnSlot(0);
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i)
        OwnSlot(i);
    return sharedMaterials;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty())
        sharedMaterials.emplace_back();
    // Recorded before the move empties the pointer. Null is not recorded, so a later material()
    // call fills the slot with a default material. The other slots stay, unlike in
    // SetSharedMaterial.
    if (material && std::find(own_.begin(), own_.end(), material) == own_.end())
        own_.push_back(material);
    sharedMaterials[0] = std::move(material);
}

const Mesh* MeshRenderer::mesh() const {
    const auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m)
        return Bounds::FromCenterExtents(transform().position(), {0, 0, 0});
    return Transformed(m->bounds(), transform().localToWorldMatrix());
}

bool MeshRenderer::GetAnimatedColor(std::string_view property, Color& out) const {
    // Reads the slot without copying it; with no material it reports the default colour that a
    // first write would start from.
    const Material* m = sharedMaterial();
    if (property == "color") {
        out = m ? m->color : Material().color;
        return true;
    }
    if (property == "emissionColor") {
        out = m ? m->emissionColor : Material().emissionColor;
        return true;
    }
    return false;
}

void MeshRenderer::SetAnimatedColor(std::string_view property, Color value) {
    // material() is called only for a known property, so other names leave the shared slots
    // uncopied.
    if (property == "color")
        material().color = value;
    else if (property == "emissionColor")
        material().emissionColor = value;
}

void MeshRenderer::OnEnable() {
    engine().render.Register(*this);
}

void MeshRenderer::OnDisable() {
    engine().render.Unregister(*this);
}

}  // namespace engine
