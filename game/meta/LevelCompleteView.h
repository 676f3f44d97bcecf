#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class MusicManager;

// The level-complete overlay's controls: the rev gauge, the cash panel and the progress panel,
// each shown by activating its own background object.
class LevelCompleteView : public engine::Component {
public:
    // The rev gauge the player watches while revving the stolen car.
    struct View0Data {
        engine::Handle<engine::GameObject> bg;
        engine::Handle<engine::Image> needle;     // turned about Z
        engine::Handle<engine::Image> trailMask;  // filled from 0.5 at rest to 1 at full revs
        engine::Handle<engine::Text> obText;      // the hint under the gauge
        engine::Handle<engine::Image> trail;

        void Show() const;
        void Hide() const;
    };
    // The reward: car name, reward, time left, balance, the multiply video and collect.
    struct View1Data {
        engine::Handle<engine::GameObject> bg;
        engine::Handle<engine::Animator> anim;  // "Exit" ends with the CashViewClose event
        engine::Handle<engine::Text> currentMoney;
        engine::Handle<engine::Text> reward;
        engine::Handle<engine::Text> cardName;
        engine::Handle<engine::Text> timeLeft;
        engine::Handle<engine::Button> multiplyBtn;
        engine::Handle<engine::Text> multiplyText;
        engine::Handle<engine::Button> nextBtn;
        engine::Handle<engine::GameObject> moneyVfx;

        void Show() const;
        void Hide() const;
    };
    // Shown in the garage while the top bar's progress advances.
    struct View2Data {
        engine::Handle<engine::GameObject> bg;
        engine::Handle<engine::Button> nextBtn;
        engine::Handle<engine::Button> bonusProgBtn;

        void Show() const;
        void Hide() const;
    };

    View0Data view0Data;
    View1Data view1Data;
    View2Data view2Data;
    engine::Handle<MusicManager> musicManager;
    engine::Handle<engine::AudioSource> outroAS;  // plays the getaway sounds
    engine::Handle<engine::GameObject> garageCharacters;
    // The getaway fires "Flash" when the rev gauge enters its green zone.
    engine::Handle<engine::Animator> greenObject;
    // Carries the canvas group that fades the whole overlay.
    engine::Handle<engine::GameObject> canvasGroupHolder;

    View0Data& View0() { return view0Data; }
    View1Data& View1() { return view1Data; }
    View2Data& View2() { return view2Data; }

    // Invisible but still playable (clean screen recordings), and back.
    void MakeTransparent();
    void MakeOpaque();

private:
    void SetAlpha(float alpha);
};

}  // namespace game
