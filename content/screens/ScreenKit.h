#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

namespace content::screenkit {

// The menu screens' shared look: deep night-blue rounded panels, bold white text, money-green
// action buttons, red badges.
inline constexpr engine::Color kDim{0.02f, 0.03f, 0.07f, 0.72f};
inline constexpr engine::Color kPanel{0.07f, 0.09f, 0.17f, 0.94f};
inline constexpr engine::Color kPanelEdge{0.3f, 0.36f, 0.6f, 1};
inline constexpr engine::Color kTile{0.12f, 0.15f, 0.27f, 0.96f};
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kMuted{0.66f, 0.7f, 0.84f, 1};
// A button's green: deep enough for its white caption to read at 5:1.
inline constexpr engine::Color kGo{0.12f, 0.5f, 0.24f, 1};
// The bright green of words on the dark panels (praise, rims).
inline constexpr engine::Color kGoBright{0.2f, 0.72f, 0.36f, 1};
inline constexpr engine::Color kGold{1.0f, 0.78f, 0.25f, 1};
inline constexpr engine::Color kAlarm{0.92f, 0.28f, 0.28f, 1};
// The alarm's red under white words (a button, a notice): deep enough for 5:1.
inline constexpr engine::Color kAlarmDeep{0.76f, 0.17f, 0.17f, 1};
inline constexpr engine::Color kOff{0.22f, 0.25f, 0.38f, 1};

// A rectangle under `parent` anchored at one point of it.
engine::GameObject& Ui(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                       engine::Vector2 size, engine::Vector2 position = {0, 0},
                       engine::Vector2 pivot = {0.5f, 0.5f});
// A rectangle filling `parent`, `inset` pixels in from every edge.
engine::GameObject& Stretch(engine::GameObject& parent, const char* name, float inset = 0);
// A rounded-rectangle sprite added to the registry under `name`.
const engine::Sprite* Rounded(engine::GameObject& any, const char* name, float radius);
const engine::Sprite* Builtin(engine::GameObject& any, const char* name);
engine::Image& Paint(engine::GameObject& go, const engine::Sprite* sprite, engine::Color color,
                     bool catches = false);
engine::Text& Label(engine::GameObject& go, const std::string& text, float size,
                    engine::Color color, engine::FontStyle style = engine::FontStyle::Bold,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A painted button with a bold caption filling it.
engine::Button& MakeButton(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                           engine::Vector2 size, engine::Vector2 position,
                           const engine::Sprite* sprite, engine::Color color,
                           const std::string& caption, float fontSize);

}  // namespace content::screenkit
