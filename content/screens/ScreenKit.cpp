/*
 * Makes the small pieces the menu screens are put together from: first a placed or stretched
 * rectangle, then an image, a text or a button on it. Objects are created in the parent's scene
 * and sprites go through the engine's registry, so any object of the scene will do to reach them.
 * Callers get references and may go on adjusting what was built.
 */
#include "content/screens/ScreenKit.h"

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UISystem.h"

namespace content::screenkit {

engine::GameObject& Ui(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                       engine::Vector2 size, engine::Vector2 position, engine::Vector2 pivot) {
    engine::GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
    auto& rt = go.AddComponent<engine::RectTransform>();
    // With both anchors on one point the rectangle does not grow with its parent, and sizeDelta is
    // its full size.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return go;
}

engine::GameObject& Stretch(engine::GameObject& parent, const char* name, float inset) {
    engine::GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.StretchToParent();
    rt.SetOffsetMin({inset, inset});
    // The far corner moves inwards, hence the minus: an inset of 8 in a 700 by 150 button leaves
    // 684 by 134.
    rt.SetOffsetMax({-inset, -inset});
    return go;
}

const engine::Sprite* Rounded(engine::GameObject& any, const char* name, float radius) {
    engine::Sprite s;
    s.name = name;
    s.shape = engine::SpriteShape::RoundedRect;
    s.cornerRadius = radius;
    // The address is that of the registry's sprite, not of the local one, which is gone on return.
    return &any.scene().engine().ui.sprites.Add(s);
}

const engine::Sprite* Builtin(engine::GameObject& any, const char* name) {
    return any.scene().engine().ui.sprites.Find(name);
}

engine::Image& Paint(engine::GameObject& go, const engine::Sprite* sprite, engine::Color color,
                     bool catches) {
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = catches;
    return image;
}

engine::Text& Label(engine::GameObject& go, const std::string& text, float size,
                    engine::Color color, engine::FontStyle style, engine::TextAnchor alignment) {
    auto& label = go.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.fontStyle = style;
    label.alignment = alignment;
    // Touches pass through the words to whatever lies under them, such as the button a caption
    // fills.
    label.raycastTarget = false;
    return label;
}

engine::Button& MakeButton(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                           engine::Vector2 size, engine::Vector2 position,
                           const engine::Sprite* sprite, engine::Color color,
                           const std::string& caption, float fontSize) {
    // No pivot is given, so the position is that of the button's middle.
    engine::GameObject& go = Ui(parent, name, anchor, size, position);
    Paint(go, sprite, color, true);
    auto& button = go.AddComponent<engine::Button>();
    Label(Stretch(go, "Caption", 8), caption, fontSize, kWhite);
    return button;
}

}  // namespace content::screenkit
