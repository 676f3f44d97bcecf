#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Math.h"
#include "engine/render/MeshBuilder.h"

namespace engine::primitives {
namespace {

// A face seen from outside: normal n, up v, right u = cross(n, v); corners bottom-left,
// top-left, top-right, bottom-right are clockwise on screen.
void AddBoxFace(MeshBuilder& b, Vector3 center, Vector3 n, Vector3 v, float halfU, float halfV) {
    const Vector3 u = glm::cross(n, v);
    b.AddFlatQuad(center - u * halfU - v * halfV, center - u * halfU + v * halfV,
                  center + u * halfU + v * halfV, center + u * halfU - v * halfV);
}

struct Row {
    float theta;    // from the +Y axis, radians
    float yOffset;  // the row's shift along Y (capsule hemispheres)
    float v;        // texture row
};

Vector3 OnSphere(float theta, float phi) {
    return {std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
}

// A surface of revolution around Y through rows of latitude; the first row is the north pole
// and the last the south pole. Column i increases phi, which runs to the viewer's left on a
// face seen from outside, so the clockwise quad is (below-left, above-left, above-right,
// below-right) = (j+1,i+1), (j,i+1), (j,i), (j+1,i). A pole row has one vertex per segment, in
// the middle of it, so that each pole triangle gets its own texture column.
Mesh Lathe(const char* name, float radius, const std::vector<Row>& rows, int segments) {
    MeshBuilder b(name);
    const int last = static_cast<int>(rows.size()) - 1;
    std::vector<std::uint32_t> rowStart;
    for (int j = 0; j <= last; ++j) {
        const bool pole = j == 0 || j == last;
        rowStart.push_back(static_cast<std::uint32_t>(b.vertexCount()));
        // Other rows double the seam so that texture coordinates wrap.
        const int columns = pole ? segments : segments + 1;
        for (int i = 0; i < columns; ++i) {
            const float u =
                (static_cast<float>(i) + (pole ? 0.5f : 0.0f)) / static_cast<float>(segments);
            const Vector3 n = OnSphere(rows[j].theta, 2 * math::kPi * u);
            b.AddVertex(n * radius + Vector3(0, rows[j].yOffset, 0), n, {u, rows[j].v});
        }
    }
    const auto at = [&](int row, int column) {
        return rowStart[static_cast<std::size_t>(row)] + static_cast<std::uint32_t>(column);
    };
    for (int j = 0; j < last; ++j) {
        const Row& above = rows[j];
        const Row& below = rows[j + 1];
        if (above.theta == below.theta && above.yOffset == below.yOffset)
            continue;  // a band of no height
        for (int i = 0; i < segments; ++i) {
            if (j == 0)
                b.AddTriangle(at(1, i + 1), at(0, i), at(1, i));
            else if (j + 1 == last)
                b.AddTriangle(at(j + 1, i), at(j, i + 1), at(j, i));
            else
                b.AddQuad(at(j + 1, i + 1), at(j, i + 1), at(j, i), at(j + 1, i));
        }
    }
    return b.Build();
}

// Returns the polygon's signed area: positive when it winds counter-clockwise in XY.
float SignedArea(const std::vector<Vector2>& p) {
    float sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i];
        const Vector2 c = p[(i + 1) % p.size()];
        sum += a.x * c.y - c.x * a.y;
    }
    return sum * 0.5f;
}

float Cross2(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; returns index triples, each CCW.
std::vector<int> Triangulate(const std::vector<Vector2>& p) {
    std::vector<int> remaining(p.size());
    for (std::size_t i = 0; i < p.size(); ++i)
        remaining[i] = static_cast<int>(i);
    std::vector<int> out;
    while (remaining.size() > 3) {
        const std::size_t n = remaining.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const int ia = remaining[(i + n - 1) % n], ib = remaining[i],
                      ic = remaining[(i + 1) % n];
            if (Cross2(p[ia], p[ib], p[ic]) <= 0)
                continue;  // reflex or flat corner
            bool blocked = false;
            for (int k : remaining) {
                if (k != ia && k != ib && k != ic && InTriangle(p[k], p[ia], p[ib], p[ic])) {
                    blocked = true;
                    break;
                }
            }
            if (blocked)
                continue;
            out.insert(out.end(), {ia, ib, ic});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped)
            break;  // not a simple polygon: give up on the rest rather than loop forever
    }
    if (remaining.size() == 3)
        out.insert(out.end(), {remaining[0], remaining[1], remaining[2]});
    return out;
}

// Position `i` of `count` grid lines as 0..1 (0 when there is only one line).
float Fraction(std::size_t i, std::size_t count) {
    return count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
}

int AtLeast(int value, int min) {
    return std::max(value, min);
}

}  // namespace

Mesh Cube(Vector3 size) {
    MeshBuilder b("Cube");
    const Vector3 h = size * 0.5f;
    AddBoxFace(b, {h.x, 0, 0}, {1, 0, 0}, {0, 1, 0}, h.z, h.y);
    AddBoxFace(b, {-h.x, 0, 0}, {-1, 0, 0}, {0, 1, 0}, h.z, h.y);
    AddBoxFace(b, {0, h.y, 0}, {0, 1, 0}, {0, 0, 1}, h.x, h.z);
    AddBoxFace(b, {0, -h.y, 0}, {0, -1, 0}, {0, 0, -1}, h.x, h.z);
    AddBoxFace(b, {0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, h.x, h.y);
    AddBoxFace(b, {0, 0, -h.z}, {0, 0, -1}, {0, 1, 0}, h.x, h.y);
    return b.Build();
}

Mesh Sphere(float radius, int longitudeSegments, int latitudeSegments) {
    const int lat = AtLeast(latitudeSegments, 2);
    std::vector<Row> rows;
    for (int j = 0; j <= lat; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(lat);
        rows.push_back({t * math::kPi, 0, 1 - t});
    }
    return Lathe("Sphere", radius, rows, AtLeast(longitudeSegments, 3));
}

Mesh Capsule(float radius, float height, int segments, int capRings) {
    const int rings = AtLeast(capRings, 1);
    const float half = std::max(height * 0.5f - radius, 0.0f);
    const float total = 2 * (half + radius);
    std::vector<Row> rows;
    for (int hemisphere = 0; hemisphere < 2; ++hemisphere) {
        const float offset = hemisphere == 0 ? half : -half;
        for (int k = 0; k <= rings; ++k) {
            const float theta = (static_cast<float>(hemisphere) +
                                 static_cast<float>(k) / static_cast<float>(rings)) *
                                math::kPi * 0.5f;
            const float y = std::cos(theta) * radius + offset;
            rows.push_back({theta, offset, y / total + 0.5f});
        }
    }
    return Lathe("Capsule", radius, rows, AtLeast(segments, 3));
}

Mesh Cylinder(float radius, float height, int segments) {
    const int n = AtLeast(segments, 3);
    const float h = height * 0.5f;
    MeshBuilder b("Cylinder");
    // Side: same column order as the lathe, so the quad is (bl, tl, tr, br) with i+1 on the left.
    for (int i = 0; i <= n; ++i) {
        const float phi = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(n);
        const Vector3 dir(std::sin(phi), 0, std::cos(phi));
        const float u = static_cast<float>(i) / static_cast<float>(n);
        b.AddVertex(dir * radius + Vector3(0, h, 0), dir, {u, 1});
        b.AddVertex(dir * radius - Vector3(0, h, 0), dir, {u, 0});
    }
    for (int i = 0; i < n; ++i) {
        const auto top = static_cast<std::uint32_t>(2 * i), bottom = top + 1;
        b.AddQuad(bottom + 2, top + 2, top, bottom);
    }
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? h : -h;
        const Vector3 normal(0, cap == 0 ? 1.0f : -1.0f, 0);
        const auto center = b.AddVertex({0, y, 0}, normal, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(b.vertexCount());
        for (int i = 0; i <= n; ++i) {
            const float phi = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(n);
            const Vector3 dir(std::sin(phi), 0, std::cos(phi));
            b.AddVertex(dir * radius + Vector3(0, y, 0), normal,
                        {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
        }
        for (int i = 0; i < n; ++i) {
            const auto a = first + static_cast<std::uint32_t>(i);
            if (cap == 0)
                b.AddTriangle(center, a, a + 1);
            else
                b.AddTriangle(center, a + 1, a);
        }
    }
    return b.Build();
}

Mesh Plane(float width, float depth, int subdivisions) {
    const int n = AtLeast(subdivisions, 1);
    MeshBuilder b("Plane");
    for (int iz = 0; iz <= n; ++iz) {
        for (int ix = 0; ix <= n; ++ix) {
            const float u = static_cast<float>(ix) / static_cast<float>(n);
            const float v = static_cast<float>(iz) / static_cast<float>(n);
            b.AddVertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    }
    // Seen from above +X is right and +Z is up.
    const auto at = [n](int ix, int iz) { return static_cast<std::uint32_t>(iz * (n + 1) + ix); };
    for (int iz = 0; iz < n; ++iz) {
        for (int ix = 0; ix < n; ++ix)
            b.AddQuad(at(ix, iz), at(ix, iz + 1), at(ix + 1, iz + 1), at(ix + 1, iz));
    }
    return b.Build();
}

Mesh Quad(float width, float height) {
    MeshBuilder b("Quad");
    AddBoxFace(b, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, width * 0.5f, height * 0.5f);
    return b.Build();
}

Mesh RoundedBox(Vector3 size, float radius, int segments) {
    const Vector3 e = size * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min({e.x, e.y, e.z}));
    const Vector3 inner = e - Vector3(r);
    const int steps = AtLeast(segments, 1);

    // Grid coordinates along each axis: evenly through both rounded bands, nothing between them
    // (the flat middle needs no vertices); repeated values collapse so no quad has zero width.
    std::vector<float> coords[3];
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k <= steps; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(steps);
                const float c = side == 0 ? -e[axis] + r * t : inner[axis] + r * t;
                if (coords[axis].empty() || c > coords[axis].back())
                    coords[axis].push_back(c);
            }
        }
    }

    MeshBuilder b("RoundedBox");
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            const Vector3 n = axes[axis] * static_cast<float>(sign);
            const Vector3 v = axes[(axis + 2) % 3];  // any axis across the face will do
            const Vector3 u = glm::cross(n, v);
            const int uAxis = (axis + 1) % 3;
            const float uSign = u[uAxis];
            const auto& cu = coords[uAxis];
            const auto& cv = coords[(axis + 2) % 3];
            const auto first = static_cast<std::uint32_t>(b.vertexCount());
            for (std::size_t iv = 0; iv < cv.size(); ++iv) {
                for (std::size_t iu = 0; iu < cu.size(); ++iu) {
                    // Walk the face with u and v growing; the axis values follow their signs.
                    Vector3 p = n * e[axis];
                    p[uAxis] = cu[uSign > 0 ? iu : cu.size() - 1 - iu];
                    p[(axis + 2) % 3] = cv[iv];
                    const Vector3 q = glm::clamp(p, -inner, inner);
                    const Vector3 normal = math::Normalized(p - q);
                    const Vector3 surface = r > 0 ? q + normal * r : p;
                    b.AddVertex(surface, r > 0 ? normal : n,
                                {Fraction(iu, cu.size()), Fraction(iv, cv.size())});
                }
            }
            const auto at = [&](std::size_t iu, std::size_t iv) {
                return first + static_cast<std::uint32_t>(iv * cu.size() + iu);
            };
            for (std::size_t iv = 0; iv + 1 < cv.size(); ++iv) {
                for (std::size_t iu = 0; iu + 1 < cu.size(); ++iu)
                    b.AddQuad(at(iu, iv), at(iu, iv + 1), at(iu + 1, iv + 1), at(iu + 1, iv));
            }
        }
    }
    return b.Build();
}

Mesh Extrude(const std::vector<Vector2>& profile, float depth) {
    if (profile.size() < 3)
        throw std::invalid_argument("extrude: a profile needs at least three points");
    std::vector<Vector2> p = profile;
    if (SignedArea(p) < 0)
        std::reverse(p.begin(), p.end());
    const float z0 = -depth * 0.5f, z1 = depth * 0.5f;
    MeshBuilder b("Extrusion");

    // Side walls: for a counter-clockwise profile the outside is to the right of each edge.
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], c = p[(i + 1) % p.size()];
        if (a == c)
            continue;
        b.AddFlatQuad({a, z0}, {c, z0}, {c, z1}, {a, z1});
    }

    Vector2 lo = p[0], hi = p[0];
    for (const Vector2& q : p) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    const Vector2 span = glm::max(hi - lo, Vector2(1e-6f));
    const std::vector<int> tris = Triangulate(p);
    for (int cap = 0; cap < 2; ++cap) {
        // The back cap faces +Z, where a counter-clockwise triangle already points; the front
        // cap faces -Z and takes each triangle the other way round.
        const float z = cap == 0 ? z0 : z1;
        const Vector3 normal(0, 0, cap == 0 ? -1.0f : 1.0f);
        const auto first = static_cast<std::uint32_t>(b.vertexCount());
        for (const Vector2& q : p)
            b.AddVertex({q, z}, normal, (q - lo) / span);
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const auto a = first + static_cast<std::uint32_t>(tris[t]);
            const auto bb = first + static_cast<std::uint32_t>(tris[t + 1]);
            const auto c = first + static_cast<std::uint32_t>(tris[t + 2]);
            if (cap == 0)
                b.AddTriangle(a, c, bb);
            else
                b.AddTriangle(a, bb, c);
        }
    }
    return b.Build();
}

}  // namespace engine::primitives
