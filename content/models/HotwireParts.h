#pragma once

#include <string>

#include "content/models/ModelKit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace game {
class Fuses;
class HackButton;
class SwitchToggle;
}  // namespace game

namespace content {

// The effects the seat-box parts spawn, registered once with the templates.
struct HotwirePartEffects {
    const engine::Template* buttonTouch = nullptr;  // a ring of sparks off the cap
    const engine::Template* switchZap = nullptr;    // the spark after a flip
    const engine::Template* fuseRemove = nullptr;   // smoke and embers off the burnt fuse
    const engine::Template* fusePlace = nullptr;    // a bright flash as the new fuse seats
};
HotwirePartEffects RegisterHotwirePartEffects(engine::TemplateRegistry& templates);

// The accent of a button cap or a fuse's glow, so that a box's parts can be told apart.
enum class PartAccent { Red, Amber, Blue, Green };

// The hotwire parts inside a seat box, each a tappable object tagged "Interactable" standing on
// the board at `at` (its base at y 0), with its animator, sounds and effects. Small: about five
// centimetres across, sized for a view from half a metre.
game::HackButton& AddHackButton(engine::GameObject& parent, std::string name, const Placement& at,
                                const HotwirePartEffects& fx, PartAccent cap);
game::SwitchToggle& AddSwitchToggle(engine::GameObject& parent, std::string name,
                                    const Placement& at, const HotwirePartEffects& fx,
                                    bool defaultState = false);
// The holder is the step's answer object; its old fuse is the part to tap.
game::Fuses& AddFuseHolder(engine::GameObject& parent, std::string name, const Placement& at,
                           const HotwirePartEffects& fx, PartAccent fuseGlow);

}  // namespace content
