#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class MissionBriefCarOptionView;

// The controls of the mission brief: the blurred backdrop, the client's speech bubble and the
// car card, with the animator that brings the card in ("ShowCars") and closes the screen
// ("Close").
class MissionBriefView : public engine::Component {
public:
    static constexpr const char* kBlurProperty = "_Size";

    engine::Handle<engine::GameObject> bg;
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::GameObject> textMsgObj;
    engine::Handle<engine::RectTransform> messageBg;
    engine::Handle<engine::RectTransform> messageBgGuide;
    engine::Handle<engine::Text> messageText;
    engine::Handle<MissionBriefCarOptionView> car;
    engine::Handle<engine::Text> abValues;
    engine::Handle<engine::Button> goBtn;
    engine::Handle<engine::Image> blurImage;
    engine::Handle<engine::Animator> optionsAnim;
    // Room around the message inside the bubble's guide, in canvas units.
    float messagePadding = 36;

    void Show();
    void Hide();
    // The bubble's text; the guide grows or shrinks to the lines it takes.
    void SetMessage(const std::string& message);
    // Strength of the backdrop blur (the blur material's "_Size"); nothing without the image.
    void SetBlur(float size);
    float blur() const;
    // The bubble's background follows its guide's position and size.
    void FollowGuide();
};

}  // namespace game
