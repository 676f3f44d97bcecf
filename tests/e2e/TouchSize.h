#pragma once

#include <algorithm>
#include <array>

#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

// The smaller side, in pixels of the 1080-wide reference screen, of the rectangle round a
// collider's world box as the camera projects it: the least a finger has to hit. A part behind
// the eye measures 0.
inline float TouchSizeOnReference(const engine::Camera& camera, const engine::Bounds& box) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 corner{(i & 1) ? box.max.x : box.min.x,
                                     (i & 2) ? box.max.y : box.min.y,
                                     (i & 4) ? box.max.z : box.min.z};
        const engine::Vector3 at = camera.WorldToScreenPoint(corner);
        if (at.z <= camera.nearClipPlane)
            return 0;
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
        minY = std::min(minY, at.y);
        maxY = std::max(maxY, at.y);
    }
    const float scale = 1080.0f / static_cast<float>(std::max(camera.pixelWidth(), 1));
    return std::min(maxX - minX, maxY - minY) * scale;
}

inline float TouchSizeOnReference(const engine::Camera& camera, const engine::Collider& part) {
    return TouchSizeOnReference(camera, part.bounds());
}

// What the issue asks of every part the player touches: 80 px on a 1080-wide screen.
inline constexpr float kLeastTouchSize = 80;
