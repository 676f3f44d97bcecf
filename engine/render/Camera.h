#pragma once

#include "engine/scene/Component.h"

namespace engine {

// A view into the scene. The renderer draws every enabled camera in depth order; until it exists
// a camera is the pose and projection values the game moves around.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500;
    float depth = 0;
};

}  // namespace engine
