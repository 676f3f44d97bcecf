#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

// The pause panel of a mission (resume, settings, quit to home) and the question on the
// garage home whether to leave the game.
class PauseView : public engine::Component {
public:
    engine::Handle<engine::GameObject> pauseBg;
    engine::Handle<engine::Button> resumeBtn;
    engine::Handle<engine::Button> settingsBtn;
    engine::Handle<engine::Button> quitBtn;
    engine::Handle<engine::GameObject> quitBg;
    engine::Handle<engine::Button> quitYesBtn;
    engine::Handle<engine::Button> quitNoBtn;

    void ShowPause(bool on);
    void ShowQuitQuestion(bool on);
    bool pauseShown() const;
    bool quitQuestionShown() const;
};

}  // namespace game
