#pragma once

namespace engine {
class Transform;
}

namespace game {
class WireCutter;
}

namespace content {

// The wire cutter under `hand`, hidden until the hand shows it: the jaws at the tool's origin
// (where the finger's ray lands) pointing into the view with a trigger volume round them, red
// handles back toward the eye, and the "Cut" animation that closes the jaws.
game::WireCutter& BuildWireCutter(engine::Transform& hand);

}  // namespace content
