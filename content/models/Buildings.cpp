#include "content/models/Buildings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/models/Dice.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace content {

namespace {

using engine::Vector3;
namespace pal = palette;

struct Design {
    const char* name;
    float width;
    int floors;  // the ground floor included
    bool shop;   // a lit shop front with an awning; otherwise a lit doorway
    const pal::Look* neon;
    const pal::Look* walls[2];
};

const Design kDesigns[] = {
    {"BuildingA", 10, 4, true, &pal::kNeonPink, {&pal::kWallBrick, &pal::kWallSand}},
    {"BuildingB", 12, 6, false, nullptr, {&pal::kWallConcrete, &pal::kWallTeal}},
    {"BuildingC", 8, 3, true, &pal::kNeonCyan, {&pal::kWallOchre, &pal::kWallBrick}},
    {"BuildingD", 10, 7, false, nullptr, {&pal::kWallSand, &pal::kWallConcrete}},
    {"BuildingE", 12, 3, true, nullptr, {&pal::kWallTeal, &pal::kWallOchre}},
};

constexpr float kGroundFloor = 3.6f;
constexpr float kFloor = 3.0f;
constexpr float kParapet = 0.5f;
constexpr float kStandOff = 0.02f;  // windows in front of the wall, so they never flicker into it

// Few slots, so the whole town draws in few batches: the dark windows share the trim's surface,
// and the shop fronts and doorways glow in the paler yellow.
enum Slot { kWall, kDark, kWarm, kPale, kFixedSlots };
constexpr int kTrim = kDark;
constexpr int kGlow = kPale;

float HeightOf(const Design& d) {
    return kGroundFloor + static_cast<float>(d.floors - 1) * kFloor + kParapet;
}

// One face of the building: points are base + along * u + up * y, seen from `normal`.
struct Face {
    Vector3 base;
    Vector3 along;
    Vector3 normal;
    float width;
};

class BuildingMesher {
public:
    BuildingMesher(const Design& d, int designIndex)
        : d_(d),
          dice_(static_cast<std::uint32_t>(designIndex) * 7919u + 17u),
          slots_(kFixedSlots + (d.neon ? 1 : 0)) {}

    engine::Mesh Build() {
        const float w = d_.width, h = HeightOf(d_), depth = kBuildingDepth;
        AddBox(slots_[kWall], {0, h * 0.5f, depth * 0.5f}, {w, h, depth});
        // Roof cap, cornice, the band over the ground floor and a roof-top plant room.
        AddBox(slots_[kTrim], {0, h + 0.025f, depth * 0.5f}, {w + 0.02f, 0.05f, depth + 0.02f});
        AddBox(slots_[kTrim], {0, h - 0.2f, 0.05f}, {w + 0.3f, 0.4f, 0.5f});
        AddBox(slots_[kTrim], {0, kGroundFloor, 0}, {w + 0.08f, 0.25f, 0.12f});
        AddBox(slots_[kTrim], {dice_.Range(-w * 0.25f, w * 0.25f), h + 0.6f, depth * 0.6f},
               {1.6f, 1.2f, 1.6f});

        const Face faces[] = {
            {{0, 0, -kStandOff}, {1, 0, 0}, {0, 0, -1}, w},
            {{-w * 0.5f - kStandOff, 0, depth * 0.5f}, {0, 0, 1}, {-1, 0, 0}, depth},
            {{w * 0.5f + kStandOff, 0, depth * 0.5f}, {0, 0, -1}, {1, 0, 0}, depth},
            {{0, 0, depth + kStandOff}, {-1, 0, 0}, {0, 0, 1}, w},
        };
        // No windows on the back: it faces away from the street, where no camera goes, and
        // every triangle costs a software rasteriser even when it is culled.
        for (int f = 0; f < 3; ++f)
            AddWindows(faces[f], f == 0);
        if (d_.shop)
            AddShopFront();
        else
            AddDoorway();
        return slots_.Build(d_.name);
    }

private:
    void Quad(int slot, const Face& f, float u0, float u1, float y0, float y1) {
        AddFace(
            slots_[slot],
            {f.base + f.along * u0 + Vector3(0, y0, 0), f.base + f.along * u1 + Vector3(0, y0, 0),
             f.base + f.along * u1 + Vector3(0, y1, 0), f.base + f.along * u0 + Vector3(0, y1, 0)},
            f.normal);
    }

    // A lit window about one in three, in either of the two warm yellows.
    int WindowSlot() {
        const int roll = dice_.Below(100);
        int slot = roll < 22 ? kWarm : roll < 36 ? kPale : kDark;
        // Every design shows both yellows somewhere.
        if (windows_ == 0)
            slot = kWarm;
        else if (windows_ == 1)
            slot = kPale;
        ++windows_;
        return slot;
    }

    void AddWindows(const Face& f, bool front) {
        const int columns = std::max(1, static_cast<int>(std::lround(f.width / 2.6f)));
        const float pitch = f.width / static_cast<float>(columns);
        const float half = std::min(0.65f, pitch * 0.28f);
        for (int floor = 0; floor < d_.floors; ++floor) {
            // The ground floor's front has the shop or the doorway instead.
            if (floor == 0 && front)
                continue;
            const float sill =
                floor == 0 ? 0.9f : kGroundFloor + static_cast<float>(floor - 1) * kFloor + 0.8f;
            for (int c = 0; c < columns; ++c) {
                const float u = -f.width * 0.5f + pitch * (static_cast<float>(c) + 0.5f);
                Quad(floor == 0 ? kDark : WindowSlot(), f, u - half, u + half, sill, sill + 1.5f);
                if (front) {
                    const Vector3 ledge =
                        f.base + f.along * u + Vector3(0, sill - 0.05f, 0) + f.normal * 0.06f;
                    AddBox(slots_[kTrim], ledge, {half * 2 + 0.2f, 0.08f, 0.12f});
                }
            }
        }
    }

    void AddShopFront() {
        const float w = d_.width;
        const Face front{{0, 0, -kStandOff}, {1, 0, 0}, {0, 0, -1}, w};
        // The door at the right-hand end, the window over the rest: the window's lower third in
        // the deeper yellow behind a counter's dark line, so no pane glows in one flat sheet.
        const float left = -w * 0.5f + 0.8f, right = w * 0.5f - 0.8f;
        const float doorLeft = right - 1.3f;
        const float windowRight = doorLeft - 0.2f;
        Quad(kWarm, front, left, windowRight, 0.3f, 1.15f);
        Quad(kGlow, front, left, windowRight, 1.15f, 2.7f);
        AddBox(slots_[kTrim], {(left + windowRight) * 0.5f, 1.15f, -0.05f},
               {windowRight - left, 0.07f, 0.05f});
        // A shelf of goods across the upper panes, dark against the light.
        const float shelf = 1.95f;
        AddBox(slots_[kTrim], {(left + windowRight) * 0.5f, shelf, -0.05f},
               {windowRight - left, 0.05f, 0.05f});
        for (float u = left + 0.3f; u + 0.35f < windowRight; u += 0.9f) {
            const float tall = 0.18f + 0.12f * static_cast<float>(dice_.Below(3));
            AddBox(slots_[kTrim], {u + 0.17f, shelf + 0.025f + tall * 0.5f, -0.06f},
                   {0.34f, tall, 0.04f});
        }
        // The frame round the window: sill, head and the mullions.
        AddBox(slots_[kTrim], {(left + windowRight) * 0.5f, 0.27f, -0.08f},
               {windowRight - left + 0.2f, 0.1f, 0.16f});
        AddBox(slots_[kTrim], {(left + windowRight) * 0.5f, 2.74f, -0.05f},
               {windowRight - left + 0.2f, 0.1f, 0.08f});
        for (float u = left + 2.0f; u < windowRight - 1.0f; u += 2.0f)
            AddBox(slots_[kTrim], {u, 1.5f, -0.05f}, {0.1f, 2.4f, 0.06f});
        AddBox(slots_[kTrim], {left - 0.05f, 1.5f, -0.05f}, {0.12f, 2.5f, 0.08f});
        AddBox(slots_[kTrim], {windowRight + 0.1f, 1.5f, -0.05f}, {0.2f, 2.5f, 0.08f});
        // The door: a dark leaf with a lit pane, a handle, a lit transom over it.
        Quad(kDark, front, doorLeft, right, 0.15f, 2.3f);
        AddBox(slots_[kTrim], {doorLeft + 0.65f, 1.25f, -0.03f}, {1.3f, 2.2f, 0.04f});
        Quad(kWarm, {{0, 0, -0.06f}, {1, 0, 0}, {0, 0, -1}, w}, doorLeft + 0.25f, right - 0.25f,
             1.1f, 2.05f);
        AddBox(slots_[kTrim], {doorLeft + 0.2f, 1.0f, -0.09f}, {0.05f, 0.3f, 0.05f});
        Quad(kGlow, front, doorLeft, right, 2.4f, 2.7f);
        AddBox(slots_[kTrim], {0, 3.05f, -0.6f}, {w - 1.2f, 0.08f, 1.3f}, {-15, 0, 0});
        if (d_.neon) {
            const int neon = kFixedSlots;
            // A blade sign standing out over the pavement and a strip over the window.
            AddBox(slots_[neon], {w * 0.5f - 0.9f, 5.4f, -0.55f}, {0.14f, 2.2f, 0.9f});
            AddBox(slots_[neon], {0, 3.35f, -0.05f}, {w - 2.0f, 0.1f, 0.06f});
        } else {
            // A lit name board over the awning.
            AddBox(slots_[kWarm], {(left + windowRight) * 0.5f, 3.5f, -0.06f},
                   {std::min(4.0f, windowRight - left - 1.0f), 0.45f, 0.06f});
        }
    }

    void AddDoorway() {
        const float w = d_.width;
        const Face front{{0, 0, -kStandOff}, {1, 0, 0}, {0, 0, -1}, w};
        Quad(kGlow, front, -0.8f, 0.8f, 0.15f, 2.5f);
        AddBox(slots_[kTrim], {0, 2.8f, -0.5f}, {2.4f, 0.12f, 1.0f});
        for (float u : {-w * 0.3f, w * 0.3f})
            Quad(kDark, front, u - 0.7f, u + 0.7f, 0.9f, 2.4f);
    }

    const Design& d_;
    Dice dice_;
    SlotMeshBuilder slots_;
    int windows_ = 0;
};

}  // namespace

int BuildingDesignCount() {
    return static_cast<int>(std::size(kDesigns));
}

float BuildingDesignWidth(int design) {
    return kDesigns[design % BuildingDesignCount()].width;
}

engine::GameObject& AddBuilding(engine::GameObject& parent, int design, int tint, float width,
                                Placement placement) {
    const int index = design % BuildingDesignCount();
    const Design& d = kDesigns[index];
    engine::RenderWorld& render = RenderOf(parent);
    auto mesh =
        render.meshes.GetOrAdd(d.name, [&d, index] { return BuildingMesher(d, index).Build(); });
    MaterialList materials = {
        LookMaterial(render, *d.walls[std::abs(tint) % 2]),
        LookMaterial(render, pal::kBuildingDark),
        LookMaterial(render, pal::kWindowWarm),
        LookMaterial(render, pal::kWindowPale),
    };
    if (d.neon)
        materials.push_back(LookMaterial(render, *d.neon));
    placement.scale.x *= width / d.width;
    return AddModel(parent, d.name, std::move(mesh), std::move(materials), placement);
}

}  // namespace content
