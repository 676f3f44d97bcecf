#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {
class GameManager;
class MessagesView;
class OBController;
}  // namespace game

namespace content {

// What a hint looks at: the game manager's car, box and player, and the main camera.
struct HintScene {
    game::GameManager* gm = nullptr;
    engine::Camera* camera = nullptr;
    engine::Vector2 screen{0, 0};

    // Where a world point shows, in screen pixels; empty behind the camera.
    std::optional<engine::Vector2> Project(engine::Vector3 world) const;
    // Where the finger goes so that a held tool lands on the point: the game aims tools an
    // eighth of the screen above the finger.
    std::optional<engine::Vector2> ToolFinger(engine::Vector3 world) const;
};

// A point on screen, in pixels, found anew every frame; empty while it is not there.
using HintAnchor = std::function<std::optional<engine::Vector2>(const HintScene&)>;

// A rectangle on screen, in pixels.
struct ScreenRect {
    engine::Vector2 min{0, 0};
    engine::Vector2 max{0, 0};
};
using HintArea = std::function<std::optional<ScreenRect>(const HintScene&)>;

// One pose of the ghost hand: at `time` seconds into the loop it is at the anchor, moved by
// `offset` (canvas units), touching the glass or hovering.
struct HintKey {
    float time = 0;
    HintAnchor anchor;
    engine::Vector2 offset{0, 0};
    bool down = false;
};

// A hint's "touch here": the part glows with a pulsing ring, a ghost hand plays the gesture
// over and over, and the caption stands at the top or the bottom of the screen, whichever is
// further from the part, so that it never covers it.
class HintGesture : public engine::Component {
public:
    // Authored.
    HintAnchor target;  // the part to touch
    // A part with a shape on screen (a button, a strip): the glow is a frame round it instead
    // of a ring on its middle.
    HintArea targetArea;
    std::vector<HintKey> keys;
    float period = 2;  // the loop, seconds
    engine::Handle<engine::RectTransform> hand;
    engine::Handle<engine::RectTransform> press;  // the ripple under the fingertip
    engine::Handle<engine::RectTransform> glow;   // round the part
    engine::Handle<engine::RectTransform> frame;  // round a part with an area
    engine::Handle<engine::RectTransform> caption;
    // How far a drag goes: a faint track from one point to the other with a ring at its end,
    // drawn while both are on screen.
    HintAnchor trailFrom;
    HintAnchor trailTo;
    engine::Handle<engine::RectTransform> trail;
    engine::Handle<engine::RectTransform> trailEnd;
    // What the finger carries, shown while the hand touches an eighth of the screen above the
    // fingertip, where the game holds a carried part.
    engine::Handle<engine::RectTransform> carried;
    engine::Handle<engine::Text> captionText;
    engine::Handle<engine::Image> captionPanel;
    // Canvas units from the screen's edge to the caption's middle: below the alarm countdown at
    // the top, above the hotwire timeline at the bottom.
    float captionTop = 330;
    float captionBottom = 470;
    // When set, the caption stands this far above the part instead (canvas units), for a part
    // with its own screen around it.
    std::optional<float> captionAbovePart;

    // Last frame's placement, for those who check that the caption keeps off the part.
    std::optional<engine::Vector2> targetOnScreen;

    // Two hints up at once (the timeline's and a part's) would put their captions on one spot:
    // each hint's caption moves clear of the captions of the hints before it under `hints`,
    // away from its screen edge, and to the other edge when that would cover its part.
    static void StackCaptions(engine::GameObject& hints, float canvasHeight);

    void OnEnable() override;
    void LateUpdate() override;

private:
    HintScene Scene() const;
    // Praise pop-ups that land on the part are moved off it, up or down, whichever is nearer.
    void KeepPraiseOff(const ScreenRect& part, float screenHeight);
    void PlaceCaption(bool atBottom, float y);
    // How far into its own loop the hand is, when it is this hint's turn to play it: hints up
    // together take turns, a whole loop each, the newest first, so their hands never meet.
    std::optional<float> HandTurn();

    float clock_ = 0;
    float shownAt_ = 0;  // unscaled time of the last OnEnable, the same clock for every hint
    std::vector<HintGesture*> peers_;  // reused each frame
    // Where this frame's placement put the caption before stacking: its edge and height.
    bool captionAtBottom_ = true;
    float captionBaseY_ = 0;
    std::optional<engine::Vector2> captionAvoid_;
    engine::Handle<game::GameManager> gm_;
    engine::Handle<game::MessagesView> praise_;
};

// Progress the puzzles do not show by themselves, always on: how far the screw under the
// screwdriver has turned, and how near the slim jim's tip is to the hidden lock (cold to hot).
class PuzzleGauges : public engine::Component {
public:
    static constexpr int kBars = 5;

    // Authored.
    engine::Handle<engine::RectTransform> screwGauge;
    engine::Handle<engine::Image> screwFill;  // radial, the share turned
    engine::Handle<engine::RectTransform> searchGauge;
    std::vector<engine::Handle<engine::Image>> searchBars;  // lit from the first, nearer is more
    engine::Handle<engine::Text> searchWord;

    // Bars lit for a tip this far from the lock.
    static int BarsFor(float distance);

    void LateUpdate() override;

private:
    void ShowScrew(const HintScene& s);
    void ShowSearch(const HintScene& s);
    engine::Handle<game::GameManager> gm_;
};

// The hint overlays over every screen of the game scene, their controller under `controllers`,
// and the chip walkthrough's pictures with their controller.
game::OBController& BuildOnboardingScreen(engine::GameObject& ui, engine::GameObject& controllers);

}  // namespace content
