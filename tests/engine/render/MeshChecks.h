/*
 * Shared geometry checks for the mesh tests. ExpectWellFormed validates the arrays and each
 * triangle, SignedVolume integrates over the faces, and IsClosed matches edges between neighbours.
 * The latter two index positions unchecked, so run ExpectWellFormed first to report bad indices. A
 * failed ASSERT leaves that helper but not the test that called it.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/Mesh.h"

// Structural checks every mesh the builders make must pass.
inline void ExpectWellFormed(const engine::Mesh& mesh, const std::string& label) {
    SCOPED_TRACE(label);
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    ASSERT_GT(mesh.triangleCount(), 0);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Has to precede the triangle loop, which uses these indices on both positions and normals.
    for (std::uint32_t i : mesh.indices)
        ASSERT_LT(i, mesh.positions.size());
    for (const auto& n : mesh.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        const auto a = mesh.indices[3 * t], b = mesh.indices[3 * t + 1],
                   c = mesh.indices[3 * t + 2];
        const engine::Vector3 face = glm::cross(mesh.positions[b] - mesh.positions[a],
                                                mesh.positions[c] - mesh.positions[a]);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t;
        // The winding agrees with the normals: clockwise seen from the side they point to.
        const engine::Vector3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        ASSERT_GT(glm::dot(face, n), 0) << "triangle " << t << " faces away from its normals";
    }
    for (const auto& p : mesh.positions)
        ASSERT_TRUE(mesh.bounds().Contains(p));
}

// Six times the signed volume: positive when every face looks outwards.
inline float SignedVolume(const engine::Mesh& mesh) {
    float sum = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto& a = mesh.positions[mesh.indices[i]];
        const auto& b = mesh.positions[mesh.indices[i + 1]];
        const auto& c = mesh.positions[mesh.indices[i + 2]];
        // The triple product is six times the signed volume of the tetrahedron from the origin to
        // this triangle. Parts outside the solid cancel on a closed mesh; on an open one the sum
        // depends on where the origin lies.
        sum += glm::dot(a, glm::cross(b, c));
    }
    return sum / 6;
}

// Closed and consistently wound: every edge, by position, is walked once each way.
inline bool IsClosed(const engine::Mesh& mesh) {
    using Key = std::tuple<long, long, long>;
    // Vertices split for different normals or uvs must still match, so edges are compared by
    // position rounded to 1e-4: 0.5 becomes 5000.
    const auto key = [](engine::Vector3 p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> directed;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            const Key from = key(mesh.positions[mesh.indices[i + e]]);
            const Key to = key(mesh.positions[mesh.indices[i + (e + 1) % 3]]);
            ++directed[{from, to}];
        }
    }
    // A hole leaves an edge without its reverse, and a flipped triangle walks its edges the same
    // way as its neighbours, giving a count of 2. A mesh without triangles passes here;
    // ExpectWellFormed rejects it.
    for (const auto& [edge, count] : directed) {
        auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1)
            return false;
    }
    return true;
}
