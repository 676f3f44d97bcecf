#pragma once

namespace engine {
class GameObject;
}

namespace content {

// The overlay shown while the stolen car's engine starts: a banner with the car icon across the
// upper screen, letting every touch through. Built hidden under `ui`; returns its root.
engine::GameObject& BuildEngineStartScreen(engine::GameObject& ui);

}  // namespace content
