#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

// The lost-mission panel with its retry button.
class GameOverView : public engine::Component {
public:
    engine::Handle<engine::GameObject> bg;  // carries the canvas group that fades the panel
    engine::Handle<engine::Button> replayBtn;

    void Show();
    void Hide();
    // Invisible but still playable (clean screen recordings), and back.
    void MakeTransparent();
    void MakeOpaque();

private:
    void SetAlpha(float alpha);
};

}  // namespace game
