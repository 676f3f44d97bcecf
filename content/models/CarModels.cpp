#include "content/models/CarModels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Palette.h"
#include "content/models/ModelKit.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

const std::vector<CarModelSpec>& Specs() {
    static const std::vector<CarModelSpec> specs = {
        {
            "Hatchback",
            3.9f,
            1.7f,
            0.3f,
            0.2f,
            0.2f,
            1.22f,
            -1.25f,
            0.22f,
            0.75f,
            -0.35f,
            {{-1.95f, 0.22f},
             {-1.95f, 0.85f},
             {-1.86f, 0.93f},
             {0.78f, 0.93f},
             {1.72f, 0.8f},
             {1.93f, 0.72f},
             {1.95f, 0.6f},
             {1.95f, 0.22f}},
            {{{0.8f, 0.93f}, {0.0f, 1.46f}, {-1.4f, 1.46f}, {-1.86f, 0.98f}}},
            palette::kHatchbackPaints,
        },
        {
            "Sedan",
            4.6f,
            1.8f,
            0.32f,
            0.22f,
            0.22f,
            1.38f,
            -1.35f,
            0.24f,
            0.65f,
            -0.45f,
            {{-2.3f, 0.24f},
             {-2.3f, 0.78f},
             {-2.2f, 0.88f},
             {-1.45f, 0.9f},
             {0.98f, 0.9f},
             {2.1f, 0.8f},
             {2.28f, 0.72f},
             {2.3f, 0.6f},
             {2.3f, 0.24f}},
            {{{1.0f, 0.9f}, {0.22f, 1.43f}, {-0.78f, 1.43f}, {-1.45f, 0.9f}}},
            palette::kSedanPaints,
        },
        {
            "MuscleCar",
            4.9f,
            1.9f,
            0.34f,
            0.24f,
            0.32f,
            1.5f,
            -1.4f,
            0.24f,
            0.65f,
            -0.65f,
            {{-2.45f, 0.24f},
             {-2.45f, 0.76f},
             {-2.36f, 0.84f},
             {-1.9f, 0.84f},
             {0.82f, 0.84f},
             {2.2f, 0.78f},
             {2.42f, 0.7f},
             {2.45f, 0.58f},
             {2.45f, 0.24f}},
            {{{0.85f, 0.84f}, {0.12f, 1.28f}, {-0.55f, 1.28f}, {-1.9f, 0.86f}}},
            palette::kMuscleCarPaints,
        },
    };
    return specs;
}

constexpr float kPanel = 0.05f;       // thickness of the door and the passenger-side wall
constexpr float kCabinInset = 0.07f;  // the cabin's sides stand in from the body's
constexpr float kPane = 0.006f;       // glass and trim stand off their surface so they never
                                      // flicker into it
constexpr float kFar = 100;           // past either end of any car

// Seat cloth in a warm red-brown and the lining and dashboard in a mid grey: the opened door
// shows a cabin with seats, a dash and a wheel, not a dark hole. The floor stays dark, so the
// seat box on it stands out.
constexpr palette::Look kSeatCloth{"CarSeat", {0.42f, 0.22f, 0.17f, 1}};
constexpr palette::Look kCabinLining{"CarLining", {0.34f, 0.32f, 0.31f, 1}};

// Material slots of the body's detail mesh and of the door.
enum DetailSlot { kTrim, kGlass, kHeadlight, kTaillight, kChrome, kLining, kDetailSlots };
enum WheelSlot { kTyre, kRim, kWheelSlots };

// The steering wheel stands at the windscreen's foot, or in front of the seat if that is nearer.
float SteeringWheelZ(const CarModelSpec& s) {
    return std::max(s.cabin[0].x - 0.45f, s.driverSeatZ() + 0.55f);
}

Vector3 At(float x, Vector2 side) {
    return {x, side.y, side.x};
}

bool IsModel(const CarModelSpec& s, std::string_view name) {
    return name == s.name;
}

// The body's side view with the wheel arches cut out of its bottom edge, front one first
// (the outline ends at the front lower corner).
std::vector<Vector2> BodyProfile(const CarModelSpec& s) {
    std::vector<Vector2> p = s.bodyOutline;
    const float r = s.wheelRadius;
    const float archRadius = r + 0.05f;
    const float start = std::asin(std::clamp((s.bodyBottom - r) / archRadius, -1.0f, 1.0f));
    constexpr int kSteps = 8;
    for (float axle : {s.frontAxle, s.rearAxle}) {
        for (int i = 0; i <= kSteps; ++i) {
            const float phi = start + (engine::math::kPi - 2 * start) * static_cast<float>(i) /
                                          static_cast<float>(kSteps);
            p.push_back({axle + archRadius * std::cos(phi), r + archRadius * std::sin(phi)});
        }
    }
    return p;
}

// Height of the body's outline above `z` (its highest crossing).
float OutlineHeight(const CarModelSpec& s, float z) {
    float y = s.bodyBottom;
    const auto& o = s.bodyOutline;
    for (std::size_t i = 0; i + 1 < o.size(); ++i) {
        const Vector2 a = o[i], c = o[i + 1];
        if (z < std::min(a.x, c.x) || z > std::max(a.x, c.x) || a.x == c.x)
            continue;
        y = std::max(y, a.y + (c.y - a.y) * (z - a.x) / (c.x - a.x));
    }
    return y;
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// A convex polygon shrunk by `d` on every edge.
std::vector<Vector2> Inset(const std::array<Vector2, 4>& poly, float d) {
    float area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i)
        area += Cross(poly[i], poly[(i + 1) % poly.size()]);
    struct Line {
        Vector2 point, dir;
    };
    std::vector<Line> lines;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vector2 dir = glm::normalize(poly[(i + 1) % poly.size()] - poly[i]);
        const Vector2 inward = area > 0 ? Vector2(-dir.y, dir.x) : Vector2(dir.y, -dir.x);
        lines.push_back({poly[i] + inward * d, dir});
    }
    std::vector<Vector2> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& a = lines[(i + lines.size() - 1) % lines.size()];
        const Line& b = lines[i];
        const float t = Cross(b.point - a.point, b.dir) / Cross(a.dir, b.dir);
        out.push_back(a.point + a.dir * t);
    }
    return out;
}

// A pane on the cabin's sloped edge from `foot` to `top`: a windscreen or a rear window.
void AddScreen(engine::MeshBuilder& b, const CarModelSpec& s, Vector2 foot, Vector2 top) {
    Vector2 centre(0, 0);
    for (Vector2 p : s.cabin)
        centre += p * 0.25f;
    const Vector2 along = top - foot;
    Vector2 normal = glm::normalize(Vector2(-along.y, along.x));
    if (glm::dot(normal, (foot + top) * 0.5f - centre) < 0)
        normal = -normal;
    const float margin = 0.05f / glm::length(along);
    const Vector2 lo = foot + along * margin + normal * kPane;
    const Vector2 hi = top - along * margin + normal * kPane;
    const float hw = s.width * 0.5f - kCabinInset - 0.07f;
    AddFace(b, {At(-hw, lo), At(hw, lo), At(hw, hi), At(-hw, hi)}, At(0, normal));
}

// The side windows between the pillars: the cabin's side less a frame, split at the door's
// rear edge (the B pillar).
std::vector<Vector2> SideWindow(const CarModelSpec& s, bool front) {
    const std::vector<Vector2> frame = Inset(s.cabin, 0.06f);
    return front ? ClipBetween(frame, s.doorRear + 0.04f, s.doorFront)
                 : ClipBetween(frame, -kFar, s.doorRear - 0.04f);
}

void AddSideWindow(engine::MeshBuilder& b, const std::vector<Vector2>& window, float x,
                   float outward) {
    std::vector<Vector3> corners;
    for (Vector2 p : window)
        corners.push_back(At(x, p));
    AddFace(b, corners, {outward, 0, 0});
}

engine::Mesh BodyMesh(const CarModelSpec& s) {
    engine::MeshBuilder b(std::string("CarBody.") + s.name);
    const std::vector<Vector2> profile = BodyProfile(s);
    const float hw = s.width * 0.5f;
    AddSideProfile(b, ClipBetween(profile, s.doorFront, kFar), -hw, hw);
    AddSideProfile(b, ClipBetween(profile, -kFar, s.doorRear), -hw, hw);
    // Behind the driver's door the body is open down to the floor (in the detail mesh), with
    // the passenger side's wall standing, so the opened door shows the inside.
    AddSideProfile(b, ClipBetween(profile, s.doorRear, s.doorFront), hw - kPanel, hw);
    AddSideProfile(b, {s.cabin.begin(), s.cabin.end()}, -hw + kCabinInset, hw - kCabinInset);
    return b.Build();
}

void AddLights(SlotMeshBuilder& m, const CarModelSpec& s) {
    const float hw = s.width * 0.5f;
    const float front = s.length * 0.5f;
    const float rear = -front;
    if (IsModel(s, "MuscleCar")) {
        // Twin round headlamps and a light bar across the tail.
        for (float x : {-0.74f, -0.5f, 0.5f, 0.74f})
            AddCylinder(m[kHeadlight], {x, 0.55f, front}, 0.085f, 0.04f, 10, {90, 0, 0});
        AddBox(m[kTaillight], {0, 0.64f, rear}, {s.width - 0.4f, 0.09f, 0.03f});
        return;
    }
    const bool hatch = IsModel(s, "Hatchback");
    const Vector3 headSize = hatch ? Vector3(0.32f, 0.13f, 0.04f) : Vector3(0.42f, 0.1f, 0.04f);
    const Vector3 tailSize = hatch ? Vector3(0.16f, 0.3f, 0.04f) : Vector3(0.42f, 0.12f, 0.04f);
    const float headY = hatch ? 0.55f : 0.58f;
    const float tailY = hatch ? 0.68f : 0.66f;
    for (float side : {-1.0f, 1.0f}) {
        AddBox(m[kHeadlight], {side * (hw - 0.08f - headSize.x * 0.5f), headY, front}, headSize);
        AddBox(m[kTaillight], {side * (hw - 0.06f - tailSize.x * 0.5f), tailY, rear}, tailSize);
    }
}

void AddStripes(engine::MeshBuilder& b, const CarModelSpec& s) {
    // Two racing stripes over the bonnet, the roof and the rear deck.
    const std::vector<std::pair<Vector2, Vector2>> runs = {
        {s.bodyOutline[4], s.bodyOutline[5]},
        {s.cabin[2], s.cabin[1]},
        {s.bodyOutline[2], s.bodyOutline[3]},
    };
    for (const auto& [from, to] : runs) {
        const Vector2 along = glm::normalize(to - from);
        const Vector2 up(-along.y, along.x);
        const Vector2 a = from + up * kPane, c = to + up * kPane;
        for (float x0 : {-0.32f, 0.12f}) {
            const float x1 = x0 + 0.2f;
            AddFace(b, {At(x0, a), At(x1, a), At(x1, c), At(x0, c)}, At(0, up));
        }
    }
}

engine::Mesh DetailMesh(const CarModelSpec& s) {
    SlotMeshBuilder m(kDetailSlots);
    const float hw = s.width * 0.5f;
    const float front = s.length * 0.5f;
    const float cabinSide = hw - kCabinInset + kPane;
    const bool muscle = IsModel(s, "MuscleCar");

    AddScreen(m[kGlass], s, s.cabin[0], s.cabin[1]);
    AddScreen(m[kGlass], s, s.cabin[3], s.cabin[2]);
    AddSideWindow(m[kGlass], SideWindow(s, true), cabinSide, 1);
    const std::vector<Vector2> rearWindow = SideWindow(s, false);
    AddSideWindow(m[kGlass], rearWindow, cabinSide, 1);
    AddSideWindow(m[kGlass], rearWindow, -cabinSide, -1);

    // Bumpers, grille, both mirrors and the passenger's door handle.
    engine::MeshBuilder& bumpers = muscle ? m[kChrome] : m[kTrim];
    AddBox(bumpers, {0, s.bodyBottom + 0.09f, front}, {s.width + 0.04f, 0.16f, 0.14f});
    AddBox(bumpers, {0, s.bodyBottom + 0.09f, -front}, {s.width + 0.04f, 0.16f, 0.14f});
    AddBox(m[kTrim], {0, 0.5f, front}, {muscle ? 0.7f : 0.6f, 0.14f, 0.03f});
    const float belt = OutlineHeight(s, s.doorCentre());
    for (float side : {-1.0f, 1.0f})
        AddBox(m[kTrim], {side * (hw + 0.07f), belt + 0.07f, s.doorFront - 0.08f},
               {0.14f, 0.1f, 0.08f});
    AddBox(m[kTrim], {hw + 0.01f, belt - 0.12f, s.doorRear + 0.15f}, {0.03f, 0.04f, 0.16f});
    // The inside behind the driver's door: floor, and a dark lining on the walls around it.
    const float floorTop = s.bodyBottom + 0.1f;
    AddBox(m[kTrim], {0, s.bodyBottom + 0.05f, s.doorCentre()},
           {s.width - 2 * kPanel, 0.1f, s.doorFront - s.doorRear});
    const float inner = hw - kPanel - 0.005f;
    for (float z : {s.doorFront - 0.005f, s.doorRear + 0.005f}) {
        const float top = OutlineHeight(s, z);
        const float facing = z > s.doorCentre() ? -1.0f : 1.0f;
        AddFace(m[kLining],
                {{-inner, floorTop, z}, {inner, floorTop, z}, {inner, top, z}, {-inner, top, z}},
                {0, 0, facing});
    }
    // The dashboard across the cabin under the windscreen, behind the steering wheel and the
    // ignition, with a dark top pad and the driver's instrument hood.
    const float wheelZ = SteeringWheelZ(s);
    const float dashRear = wheelZ + 0.14f;
    const float dashFront = std::max(s.cabin[0].x, dashRear + 0.12f);
    const float dashTop = std::min(s.cabin[0].y, belt + 0.1f);
    const float dashBottom = belt - 0.32f;
    const Vector3 dash{0, (dashTop + dashBottom) * 0.5f, (dashRear + dashFront) * 0.5f};
    AddBox(m[kLining], dash, {2 * inner - 0.01f, dashTop - dashBottom, dashFront - dashRear});
    AddBox(m[kTrim], {0, dashTop + 0.015f, dash.z},
           {2 * inner - 0.03f, 0.03f, dashFront - dashRear});
    AddBox(m[kTrim], {s.driverX(), dashTop + 0.05f, dashRear + 0.08f}, {0.34f, 0.08f, 0.16f});
    AddFace(m[kLining],
            {{inner, floorTop, s.doorRear},
             {inner, floorTop, s.doorFront},
             {inner, belt, s.doorFront},
             {inner, belt, s.doorRear}},
            {-1, 0, 0});
    // Number plates.
    AddBox(m[kChrome], {0, s.bodyBottom + 0.1f, front + 0.075f}, {0.46f, 0.1f, 0.02f});
    AddBox(m[kChrome], {0, OutlineHeight(s, -front + 0.01f) - 0.32f, -front}, {0.46f, 0.1f, 0.04f});
    AddLights(m, s);

    if (muscle) {
        const float scoopZ = front - 1.1f;
        AddBox(m[kTrim], {0, OutlineHeight(s, scoopZ) + 0.05f, scoopZ}, {0.5f, 0.1f, 0.6f});
        const float tail = -front + 0.15f;
        const float deck = OutlineHeight(s, tail);
        AddBox(m[kTrim], {0, deck + 0.16f, tail}, {s.width - 0.2f, 0.04f, 0.26f}, {-8, 0, 0});
        for (float x : {-0.6f, 0.6f})
            AddBox(m[kTrim], {x, deck + 0.07f, tail}, {0.05f, 0.16f, 0.12f});
        AddStripes(m[kChrome], s);
    } else if (IsModel(s, "Hatchback")) {
        // A lip over the rear window.
        AddBox(m[kTrim], {0, s.cabin[2].y - 0.02f, s.cabin[2].x - 0.06f},
               {s.width - 2 * kCabinInset, 0.05f, 0.22f}, {-10, 0, 0});
    } else {
        // The sedan's rear doors: a handle and a seam line on each side.
        for (float side : {-1.0f, 1.0f}) {
            AddBox(m[kTrim], {side * (hw + 0.01f), belt - 0.12f, s.rearAxle + 0.6f},
                   {0.03f, 0.04f, 0.16f});
            AddBox(m[kTrim],
                   {side * (hw + 0.004f), (s.bodyBottom + belt) * 0.5f, s.doorRear - 0.03f},
                   {0.01f, belt - s.bodyBottom - 0.06f, 0.02f});
        }
    }
    return m.Build(std::string("CarDetails.") + s.name);
}

// The driver's door window in its hinge's space, less its own centre (where its object stands,
// so the window's collider can be sized about it).
std::vector<Vector2> DoorWindowOutline(const CarModelSpec& s) {
    std::vector<Vector2> window = SideWindow(s, true);
    for (Vector2& p : window)
        p.x -= s.doorFront;
    return window;
}

Vector2 Centre(const std::vector<Vector2>& polygon) {
    Vector2 c(0, 0);
    for (Vector2 p : polygon)
        c += p;
    return c / static_cast<float>(polygon.size());
}

// The driver's door in its hinge's space: the hinge sits on the body's side at the door's front
// edge. The glass is a mesh of its own, so the window can be broken out of it.
engine::Mesh DoorMesh(const CarModelSpec& s) {
    engine::MeshBuilder b(std::string("CarDoor.") + s.name);
    std::vector<Vector2> panel = ClipBetween(BodyProfile(s), s.doorRear, s.doorFront);
    for (Vector2& p : panel)
        p.x -= s.doorFront;
    // Standing a centimetre proud of the body marks the door's outline.
    AddSideProfile(b, panel, -0.01f, kPanel - 0.01f);
    const float belt = OutlineHeight(s, s.doorCentre());
    AddBox(b, {-0.03f, belt - 0.12f, s.doorRear + 0.15f - s.doorFront}, {0.03f, 0.04f, 0.16f});
    return b.Build();
}

engine::Mesh DoorWindowMesh(const CarModelSpec& s) {
    engine::MeshBuilder b(std::string("CarDoorWindow.") + s.name);
    std::vector<Vector2> window = DoorWindowOutline(s);
    const Vector2 centre = Centre(window);
    for (Vector2& p : window)
        p -= centre;
    AddSideWindow(b, window, 0, -1);
    return b.Build();
}

// A wheel of eight rim segments, a hub and three spokes, in its own XY plane facing -Z (the
// driver).
engine::Mesh SteeringWheelMesh() {
    engine::MeshBuilder b("CarSteeringWheel");
    constexpr int kSegments = 8;
    constexpr float kRadius = 0.17f;
    const float segment = 2 * kRadius * std::tan(engine::math::kPi / kSegments) + 0.01f;
    for (int i = 0; i < kSegments; ++i) {
        const float a = 360.0f * static_cast<float>(i) / kSegments;
        const float r = engine::math::kDeg2Rad * a;
        AddBox(b, {kRadius * std::sin(r), kRadius * std::cos(r), 0}, {segment, 0.03f, 0.03f},
               {0, 0, -a});
    }
    AddCylinder(b, {0, 0, 0}, 0.05f, 0.05f, 8, {90, 0, 0});
    for (float a : {90.0f, -90.0f, 180.0f})
        AddBox(b, {0, 0, 0}, {0.025f, kRadius * 2 - 0.02f, 0.02f}, {0, 0, a * 0.5f + 90});
    AddCylinder(b, {0, 0, 0.16f}, 0.03f, 0.3f, 6, {90, 0, 0});  // the column
    return b.Build();
}

// A front seat: cushion, back and headrest, with room below the cushion for the seat box.
engine::Mesh SeatMesh() {
    engine::MeshBuilder b("CarSeat");
    AddBox(b, {0, 0, 0}, {0.5f, 0.1f, 0.5f});
    AddBox(b, {0, 0.3f, -0.27f}, {0.5f, 0.6f, 0.1f}, {-12, 0, 0});
    AddBox(b, {0, 0.7f, -0.36f}, {0.28f, 0.16f, 0.09f}, {-12, 0, 0});
    return b.Build();
}

engine::Mesh WheelMesh() {
    // Rims on both faces, so every wheel turns the same way about its X axis whichever side of
    // the car it is on.
    // Each face: a dark well just inside the tyre, a bright rim ring round it, five spokes and a
    // hub standing just off it. Flat pieces: only their outer faces can be seen, and a street of
    // parked cars has dozens of wheels to draw.
    SlotMeshBuilder m(kWheelSlots);
    AddCylinder(m[kTyre], {0, 0, 0}, 0.5f, 1.0f, 14, {0, 0, 90});
    constexpr int kSides = 14;
    const auto corner = [](float x, float radius, int i) {
        const float a = 2 * engine::math::kPi * static_cast<float>(i) / kSides;
        return Vector3(x, radius * std::cos(a), radius * std::sin(a));
    };
    const auto disc = [&](int slot, float x, float radius, int segments) {
        std::vector<Vector3> corners;
        for (int i = 0; i < segments; ++i) {
            const float a =
                2 * engine::math::kPi * static_cast<float>(i) / static_cast<float>(segments);
            corners.emplace_back(x, radius * std::cos(a), radius * std::sin(a));
        }
        AddFace(m[slot], corners, {x, 0, 0});
    };
    for (float side : {-1.0f, 1.0f}) {
        disc(kTyre, side * 0.505f, 0.32f, kSides);  // the well behind the spokes
        const float x = side * 0.512f;
        for (int i = 0; i < kSides; ++i) {
            const Vector3 a = corner(x, 0.33f, i), b = corner(x, 0.33f, i + 1);
            const Vector3 c = corner(x, 0.27f, i + 1), d = corner(x, 0.27f, i);
            if (side > 0)
                m[kRim].AddFlatQuad(a, b, c, d);
            else
                m[kRim].AddFlatQuad(d, c, b, a);
        }
        for (int i = 0; i < 5; ++i) {
            const float a = 72.0f * static_cast<float>(i);
            const float r = engine::math::kDeg2Rad * a;
            AddBox(m[kRim], {x, 0.17f * std::cos(r), 0.17f * std::sin(r)}, {0.02f, 0.22f, 0.07f},
                   {a, 0, 0});
        }
        disc(kRim, side * 0.525f, 0.1f, 8);
    }
    return m.Build("CarWheel");
}

}  // namespace

const std::vector<CarModelSpec>& CarModelSpecs() {
    return Specs();
}

const CarModelSpec* FindCarModel(std::string_view name) {
    for (const CarModelSpec& s : Specs()) {
        if (name == s.name)
            return &s;
    }
    return nullptr;
}

std::shared_ptr<const engine::Mesh> CarWheelMesh(engine::RenderWorld& render) {
    return render.meshes.GetOrAdd("CarWheel", WheelMesh);
}

CarModelParts BuildCarModel(GameObject& parent, const CarModelSpec& s, engine::Color paint) {
    engine::RenderWorld& render = RenderOf(parent);
    const std::string model = s.name;
    auto paintMaterial = PaintMaterial(render, paint);
    auto trim = LookMaterial(render, palette::kCarTrim);
    auto glass = LookMaterial(render, palette::kCarGlass);

    CarModelParts parts;
    parts.model = &AddGroup(parent, "Model");
    auto& shadow = parts.model->AddComponent<engine::ContactShadow>();
    shadow.size = {s.width + 0.3f, s.length + 0.4f};
    parts.body = &AddModel(*parts.model, "Body",
                           render.meshes.GetOrAdd("CarBody." + model, [&s] { return BodyMesh(s); }),
                           {paintMaterial});
    parts.body->SetTag("CarGO");
    AddModel(*parts.body, "Details",
             render.meshes.GetOrAdd("CarDetails." + model, [&s] { return DetailMesh(s); }),
             {trim, glass, LookMaterial(render, palette::kHeadlight),
              LookMaterial(render, palette::kTaillight), LookMaterial(render, palette::kCarChrome),
              LookMaterial(render, kCabinLining)});
    parts.doorHinge = &AddGroup(*parts.body, "DoorHinge", {{-s.width * 0.5f, 0, s.doorFront}});
    parts.door = &AddModel(*parts.doorHinge, "Door",
                           render.meshes.GetOrAdd("CarDoor." + model, [&s] { return DoorMesh(s); }),
                           {paintMaterial});
    const Vector2 windowCentre = Centre(DoorWindowOutline(s));
    parts.doorWindow = &AddModel(
        *parts.door, "Window",
        render.meshes.GetOrAdd("CarDoorWindow." + model, [&s] { return DoorWindowMesh(s); }),
        {glass}, {At(kCabinInset - kPane, windowCentre)});
    // In the door's thickness under the window, a hand's width from its rear edge.
    const float belt = OutlineHeight(s, s.doorCentre());
    parts.doorLock =
        &AddGroup(*parts.door, "DoorLock",
                  {{kPanel * 0.5f - 0.01f, belt - 0.16f, s.doorRear - s.doorFront + 0.12f}});

    // The driver sits on the door's side, behind the wheel at the windscreen's foot; the seat
    // stands high enough for the seat box below it.
    const float wheelZ = SteeringWheelZ(s);
    parts.steeringWheel = &AddModel(*parts.body, "SteeringWheel",
                                    render.meshes.GetOrAdd("CarSteeringWheel", SteeringWheelMesh),
                                    {trim}, {{s.driverX(), belt + 0.08f, wheelZ}, {-25, 0, 0}});
    parts.ignitionMount =
        &AddGroup(*parts.body, "IgnitionMount",
                  {{s.driverX() + 0.2f, belt - 0.12f, wheelZ + 0.08f}, {0, 180, 0}});
    const auto seat = render.meshes.GetOrAdd("CarSeat", SeatMesh);
    AddModel(*parts.body, "DriverSeat", seat, {LookMaterial(render, kSeatCloth)},
             {{s.driverX(), s.bodyBottom + 0.5f, s.driverSeatZ()}});
    AddModel(*parts.body, "PassengerSeat", seat, {LookMaterial(render, kSeatCloth)},
             {{-s.driverX(), s.bodyBottom + 0.5f, s.driverSeatZ()}});

    auto wheel = CarWheelMesh(render);
    const MaterialList wheelMaterials = {LookMaterial(render, palette::kTyre),
                                         LookMaterial(render, palette::kRim)};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        const bool left = i % 2 == 0;
        const bool isFront = i < 2;
        const float tyre = isFront ? s.frontTyreWidth : s.rearTyreWidth;
        const float x = s.width * 0.5f - tyre * 0.5f + 0.01f;
        const float d = s.wheelRadius * 2;
        parts.wheels[static_cast<std::size_t>(i)] =
            &AddModel(*parts.model, names[i], wheel, wheelMaterials,
                      {{left ? -x : x, s.wheelRadius, isFront ? s.frontAxle : s.rearAxle},
                       {0, 0, 0},
                       {tyre, d, d}});
    }
    return parts;
}

}  // namespace content
