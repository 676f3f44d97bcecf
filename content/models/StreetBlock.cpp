/*
 * Lays out one street block under a given object: road, markings, kerbs, pavements, building rows
 * and street furniture. The main street runs along Z, centred on the block's origin; an optional
 * cross street runs along X at crossZ. SideSpans cuts the main street's sides around that
 * junction, and each layer passes its own gap so that neighbouring pieces meet. Build lays the
 * ground first, then the buildings, then the furniture. Building choices and furniture positions
 * draw from one Dice seeded by the spec, so adding a draw affects the ones after it.
 */
#include "content/models/StreetBlock.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/models/Buildings.h"
#include "content/models/Dice.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace street;
namespace pal = palette;

constexpr float kCrossHalf = kRoadHalfWidth;                // the cross street's road
constexpr float kCornerKerb = kRoadHalfWidth + kKerbWidth;  // 4.75
// The road slab's top is at y = 0; lifting the paint 6 mm keeps the two surfaces from flickering
// through each other.
constexpr float kMarkingHeight = 0.006f;
constexpr float kZebraDepth = 3.0f;

struct Span {
    float from, to;
    float length() const { return to - from; }
    float centre() const { return (from + to) * 0.5f; }
};

// The stretches of the main street's sides between the block's ends and the cross street.
std::vector<Span> SideSpans(const StreetBlockSpec& s, float gap) {
    const float h = s.length * 0.5f;
    if (!s.crossStreet)
        return {{-h, h}};
    std::vector<Span> out;
    // A stretch is dropped when the gap reaches past the block's end. With length 60, crossZ 10
    // and gap 5 the result is -30..5 and 15..30; with crossZ 28 only -30..23 is left.
    if (s.crossZ - gap > -h)
        out.push_back({-h, s.crossZ - gap});
    if (s.crossZ + gap < h)
        out.push_back({s.crossZ + gap, h});
    return out;
}

// Covers the junction out to the building line plus a margin on both sides of crossZ. Without a
// cross street it is false for every z.
bool NearCrossing(const StreetBlockSpec& s, float z, float margin) {
    return s.crossStreet && std::abs(z - s.crossZ) < kBuildingLine + margin;
}

// Lane lines, the centre line's dashes and, at a cross street, zebra crossings on every arm.
engine::Mesh MarkingsMesh(const StreetBlockSpec& s) {
    engine::MeshBuilder b;
    const auto flat = [&b](float x0, float x1, float z0, float z1) {
        AddFace(b,
                {{x0, kMarkingHeight, z0},
                 {x1, kMarkingHeight, z0},
                 {x1, kMarkingHeight, z1},
                 {x0, kMarkingHeight, z1}},
                {0, 1, 0});
    };
    // The zebra starts 0.4 m from the cross road's edge and is kZebraDepth deep; the 0.8 leaves
    // another 0.4 m before the lane lines begin.
    const float clear = kCrossHalf + kZebraDepth + 0.8f;  // kept free around the junction
    for (const Span& span : SideSpans(s, clear)) {
        for (float side : {-1.0f, 1.0f})
            flat(side * kParkingLine - 0.05f, side * kParkingLine + 0.05f, span.from, span.to);
        // Three-metre dashes with three-metre gaps; a dash that would overrun the span is left
        // out. On an uncut block whose length is a multiple of 6, the last dash ends 1.5 m short
        // of the end, so the rhythm carries on into a block laid after it.
        for (float z = span.from + 1.5f; z + 3 <= span.to; z += 6)
            flat(-0.07f, 0.07f, z, z + 3);
    }
    if (!s.crossStreet)
        return b.Build();
    const auto zebra = [&flat](float x0, float x1, float z0, float z1, bool alongZ) {
        // Bars half a metre wide, a metre apart, across the road they cross.
        const float from = alongZ ? x0 : z0, to = alongZ ? x1 : z1;
        // Bars start 0.3 m in and stop at least 0.2 m before the far edge. A width of 6.5 m gets
        // six bars, the last from 5.3 to 5.8.
        for (float t = from + 0.3f; t + 0.5f <= to - 0.2f; t += 1.0f) {
            if (alongZ)
                flat(t, t + 0.5f, z0, z1);
            else
                flat(x0, x1, t, t + 0.5f);
        }
    };
    for (float side : {-1.0f, 1.0f}) {
        const float z0 = s.crossZ + side * (kCrossHalf + 0.4f);
        const float z1 = z0 + side * kZebraDepth;
        zebra(-kRoadHalfWidth, kRoadHalfWidth, std::min(z0, z1), std::max(z0, z1), true);
        const float x0 = side * (kRoadHalfWidth + 0.4f);
        const float x1 = x0 + side * kZebraDepth;
        zebra(std::min(x0, x1), std::max(x0, x1), s.crossZ - kCrossHalf, s.crossZ + kCrossHalf,
              false);
        // Centre dashes of the cross street, counted outwards from the junction on each arm. The
        // first starts 1.1 m beyond the zebra's outer edge, and none passes crossReach.
        for (float x = kRoadHalfWidth + kZebraDepth + 1.5f; x + 3 <= s.crossReach; x += 6) {
            const float a = side * x, c = side * (x + 3);
            flat(std::min(a, c), std::max(a, c), s.crossZ - 0.07f, s.crossZ + 0.07f);
        }
    }
    return b.Build();
}

// The key under which the markings mesh is shared, such as "RoadMarkings 60 cross 125 40" for
// length 60, crossZ 12.5 and reach 40. Every spec field that MarkingsMesh reads has to appear
// here, or blocks differing in it would get the same mesh.
std::string MarkingsName(const StreetBlockSpec& s) {
    std::string name = "RoadMarkings " + std::to_string(static_cast<int>(s.length));
    if (s.crossStreet) {
        name += " cross " + std::to_string(static_cast<int>(std::lround(s.crossZ * 10))) + " " +
                std::to_string(static_cast<int>(s.crossReach));
    }
    return name;
}

class BlockBuilder {
public:
    BlockBuilder(GameObject& block, const StreetBlockSpec& spec)
        : block_(block),
          s_(spec),
          dice_(spec.seed),
          render_(RenderOf(block)),
          cube_(render_.meshes.Get("Cube")) {}

    void Build() {
        GameObject& ground = AddGroup(block_, "Ground");
        Slab(ground, "Road", pal::kAsphalt, {0, -0.05f, 0}, {2 * kRoadHalfWidth, 0.1f, s_.length});
        AddModel(ground, "RoadMarkings",
                 render_.meshes.GetOrAdd(MarkingsName(s_), [this] { return MarkingsMesh(s_); }),
                 {LookMaterial(render_, pal::kRoadPaint)});
        for (float side : {-1.0f, 1.0f}) {
            // Kerbs run right up to the cross road's edge and so fill the corner squares, while
            // the pavements below stop at the cross street's kerb line. BuildCrossStreet starts
            // its own pieces further out to match; changing one gap alone opens a hole or makes
            // slabs overlap.
            for (const Span& span : SideSpans(s_, kCrossHalf))
                Kerb(ground, {side * (kRoadHalfWidth + kKerbWidth * 0.5f), 0, span.centre()},
                     {kKerbWidth, 0, span.length()});
            for (const Span& span : SideSpans(s_, kCornerKerb))
                Pavement(ground, {side * (kCornerKerb + kBuildingLine) * 0.5f, 0, span.centre()},
                         {kBuildingLine - kCornerKerb, 0, span.length()});
        }
        if (s_.crossStreet)
            BuildCrossStreet(ground);

        GameObject& buildings = AddGroup(block_, "Buildings");
        for (float side : {-1.0f, 1.0f}) {
            for (const Span& span : SideSpans(s_, kBuildingLine))
                Lots(buildings, span, [side](float z) {
                    return Placement{{side * kBuildingLine, 0, z}, {0, side * 90, 0}};
                });
        }
        if (s_.crossStreet) {
            // The cross street's rows begin behind the main street's buildings, which own the
            // corner lots; starting at the building line would run the two rows into each other.
            const float inner = kBuildingLine + kBuildingDepth;
            for (float side : {-1.0f, 1.0f}) {
                for (float across : {-1.0f, 1.0f}) {
                    const float z = s_.crossZ + across * kBuildingLine;
                    Lots(buildings, {inner, s_.crossReach}, [side, across, z](float x) {
                        return Placement{{side * x, 0, z}, {0, across > 0 ? 0.0f : 180.0f, 0}};
                    });
                }
            }
        }
        Furniture();
    }

private:
    void Slab(GameObject& parent, const char* name, const pal::Look& look, Vector3 centre,
              Vector3 size) {
        // The size becomes the cube's scale, so an empty or negative footprint must not be drawn.
        // This lets BuildCrossStreet pass reach minus an inner edge without checking that the
        // reach extends that far.
        if (size.x <= 0 || size.z <= 0)
            return;
        AddModel(parent, name, cube_, {LookMaterial(render_, look)}, {centre, {0, 0, 0}, size});
    }
    // Only x and z of the arguments count, which is why callers pass 0 for y. Raising the centre
    // by half the height puts the base at road level; Pavement works the same way.
    void Kerb(GameObject& parent, Vector3 centre, Vector3 size) {
        Slab(parent, "Kerb", pal::kKerb, {centre.x, kKerbHeight * 0.5f, centre.z},
             {size.x, kKerbHeight, size.z});
    }
    void Pavement(GameObject& parent, Vector3 centre, Vector3 size) {
        Slab(parent, "Pavement", pal::kPavement, {centre.x, kPavementHeight * 0.5f, centre.z},
             {size.x, kPavementHeight, size.z});
    }

    // The cross street's road, kerbs and pavements beyond the main street's corners.
    void BuildCrossStreet(GameObject& ground) {
        // Each piece spans from its inner edge to the reach, so its centre is the mean of the two,
        // mirrored by side. Road, kerb and pavement have different inner edges because the main
        // street's own strips already cover the ground up to there.
        const float reach = s_.crossReach;
        const float c = s_.crossZ;
        for (float side : {-1.0f, 1.0f}) {
            Slab(ground, "CrossRoad", pal::kAsphalt,
                 {side * (kRoadHalfWidth + reach) * 0.5f, -0.05f, c},
                 {reach - kRoadHalfWidth, 0.1f, 2 * kCrossHalf});
            for (float across : {-1.0f, 1.0f}) {
                Kerb(ground,
                     {side * (kCornerKerb + reach) * 0.5f, 0,
                      c + across * (kCrossHalf + kKerbWidth * 0.5f)},
                     {reach - kCornerKerb, 0, kKerbWidth});
                Pavement(ground,
                         {side * (kBuildingLine + reach) * 0.5f, 0,
                          c + across * (kCornerKerb + kBuildingLine) * 0.5f},
                         {reach - kBuildingLine, 0, kBuildingLine - kCornerKerb});
            }
        }
    }

    // Fills a stretch of frontage with buildings of about ten metres each.
    template <class At>
    void Lots(GameObject& parent, Span span, const At& placeAt) {
        if (span.length() < 6)
            return;
        // The count is rounded and the lots then share the length evenly, leaving no gap: 40 m
        // gives 3.81, so four lots of 10 m centred at 5, 15, 25 and 35 from the start. Stretches
        // under 6 m stay empty.
        const int count = std::max(1, static_cast<int>(std::lround(span.length() / 10.5f)));
        const float width = span.length() / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            const float centre = span.from + width * (static_cast<float>(i) + 0.5f);
            AddBuilding(parent, PickDesign(width), dice_.Below(2), width, placeAt(centre));
        }
    }

    // A random design among those that fit the lot without much stretching.
    int PickDesign(float width) {
        // A 10 m lot accepts designs from 7.4 to 12.6 m wide. If none is close enough, any design
        // may be chosen, so a lot is never left without a building.
        std::vector<int> fits;
        for (int d = 0; d < BuildingDesignCount(); ++d) {
            if (std::abs(BuildingDesignWidth(d) - width) <= 2.6f)
                fits.push_back(d);
        }
        if (fits.empty())
            return dice_.Below(BuildingDesignCount());
        return fits[static_cast<std::size_t>(dice_.Below(static_cast<int>(fits.size())))];
    }

    void Furniture() {
        GameObject& furniture = AddGroup(block_, "Furniture");
        const float quarter = s_.length * 0.25f;
        for (float side : {-1.0f, 1.0f}) {
            // Lamps every half block on each side, the two sides staggered; a block owns the
            // lamp at its far end, so blocks laid end to end keep the spacing.
            for (float step : {-1.0f, 1.0f}) {
                // For a 60 m block the positive side gets lamps at -15 and 15, the negative side
                // at 0 and 30. The lamp at -30 is left to the block before.
                const float lampZ = side > 0 ? step * quarter : (step + 1) * quarter;
                if (s_.lamps && !NearCrossing(s_, lampZ, 0.5f)) {
                    AddStreetLamp(furniture,
                                  {{side * kLampX, 0, lampZ}, {0, side > 0 ? 0.0f : 180.0f, 0}});
                }
            }
            // Trees stand within 3 m of the midpoint between two lamps on their side: around 0 on
            // the positive side and -15 on the negative one for a 60 m block.
            const float treeZ = (side > 0 ? 0 : -quarter) + dice_.Range(-3, 3);
            if (s_.trees && !NearCrossing(s_, treeZ, 2))
                AddTree(furniture,
                        {{side * (kBuildingLine - 1.3f), 0, treeZ}, {0, dice_.Range(0, 360), 0}});
        }
        // The hydrant stands by the kerb on a random side, the bin by the buildings on the
        // opposite one. Either is left out, not moved, when its spot falls near the junction.
        const float hydrantZ = dice_.Range(-0.4f, 0.4f) * s_.length;
        const float hydrantSide = dice_.Below(2) ? 1.0f : -1.0f;
        if (!NearCrossing(s_, hydrantZ, 1))
            AddHydrant(furniture,
                       {{hydrantSide * (kCornerKerb + 0.45f), kPavementHeight, hydrantZ}});
        const float binZ = dice_.Range(-0.45f, 0.45f) * s_.length;
        if (!NearCrossing(s_, binZ, 1))
            AddBin(furniture, {{-hydrantSide * (kBuildingLine - 0.6f), kPavementHeight, binZ}});
        if (s_.crossStreet) {
            // Signals on the near corner of each approach, facing the oncoming traffic.
            const float corner = kCornerKerb + 0.5f;
            // The two signals stand on diagonally opposite corners, half a metre in from the
            // kerb's inner edge.
            AddTrafficLight(furniture, {{corner, kPavementHeight, s_.crossZ - corner}});
            AddTrafficLight(furniture,
                            {{-corner, kPavementHeight, s_.crossZ + corner}, {0, 180, 0}});
        }
    }

    GameObject& block_;
    const StreetBlockSpec& s_;
    Dice dice_;
    // Must stay declared before cube_: members are initialised in declaration order, and cube_ is
    // fetched through render_.
    engine::RenderWorld& render_;
    std::shared_ptr<const engine::Mesh> cube_;
};

}  // namespace

void BuildStreetBlock(GameObject& block, const StreetBlockSpec& spec) {
    // The builder holds the spec by reference and lives only for this statement, so a temporary
    // spec from the caller is fine.
    BlockBuilder(block, spec).Build();
}

}  // namespace content
