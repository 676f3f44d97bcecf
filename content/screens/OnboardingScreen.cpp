/*
 * Builds the tutorial overlay, in which a hint marks a part of the scene with a glow or a frame,
 * mimes the gesture with a ghost hand and explains it in a caption. Targets and hand poses are
 * anchors: functions that turn the current scene into a pixel position, asked again each frame,
 * with "no value" hiding what depends on them. The builder makes the hints inactive and hands
 * their roots to the view; once shown, a hint animates itself in LateUpdate, sharing hand time and
 * caption space with the other visible hints. Positions are in screen pixels, while sizes and
 * caption heights are in units of a 1080-wide canvas. Two gauges, for screw progress and lock
 * search, run beside the hints and follow the game's state directly.
 */
#include "content/screens/OnboardingScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/screens/ScreenKit.h"
#include "engine/base/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameManager.h"
#include "game/heist/Car.h"
#include "game/heist/Door.h"
#include "game/heist/PlayerController.h"
#include "game/heist/ToolsHolder.h"
#include "game/hotwire/Cable.h"
#include "game/hotwire/CableTrigger.h"
#include "game/hotwire/CablesPuzzle.h"
#include "game/hotwire/ChipReplacement.h"
#include "game/hotwire/HotwireController.h"
#include "game/hotwire/HotwireView.h"
#include "game/hotwire/PipePuzzle.h"
#include "game/hotwire/PowerPipe.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/hotwire/StepView.h"
#include "game/meta/MessagesView.h"
#include "game/meta/MissionBriefCarOptionView.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/MissionBriefView.h"
#include "game/onboarding/OBController.h"
#include "game/onboarding/OBView.h"
#include "game/puzzles/CarWindow.h"
#include "game/puzzles/CircleHackController.h"
#include "game/puzzles/CircleHackView.h"
#include "game/puzzles/DoorLock.h"
#include "game/puzzles/HackingPhone.h"
#include "game/puzzles/IgnitionBox.h"
#include "game/puzzles/IgnitionJam.h"
#include "game/puzzles/Screw.h"
#include "game/puzzles/ScrewsPuzzle.h"
#include "game/puzzles/SliderHackController.h"
#include "game/puzzles/SliderHackView.h"
#include "game/puzzles/SlimJim.h"
#include "game/puzzles/WedgePoint.h"
#include "game/puzzles/WheelBoot.h"

namespace content {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Point = std::optional<Vector2>;

// ---- Where things are

std::optional<Vector2> HintScene::Project(Vector3 world) const {
    // Without a camera nothing in the world has a screen position, so world hints show no glow or
    // hand.
    if (!camera)
        return std::nullopt;
    const Vector3 at = camera->WorldToScreenPoint(world);
    // The z of a screen point is its depth. A point at or behind the near plane would still give
    // an x and y, but a meaningless one, so it counts as having no position.
    if (at.z <= camera->nearClipPlane)
        return std::nullopt;
    return Vector2(at.x, at.y);
}

// Where the finger must be for a held tool to touch `world`: an eighth of the screen height lower,
// 240 pixels on a 1920-high screen. HintGesture lifts the `carried` picture by the same eighth, so
// the two must change together.
std::optional<Vector2> HintScene::ToolFinger(Vector3 world) const {
    Point at = Project(world);
    // A point the camera can't show stays empty instead of becoming an offset from nothing.
    if (at)
        at->y -= screen.y / 8;
    return at;
}

namespace {

using namespace screenkit;

// Null until there is a game manager with a target car; the anchors built on it then give no
// position.
game::Car* TheCar(const HintScene& s) {
    return s.gm ? s.gm->targetCar.get() : nullptr;
}

// A part that is missing or switched off, itself or through a parent, has no position, so a hint
// never glows over a hidden button.
Point UiPoint(const engine::RectTransform* rect) {
    if (!rect || !rect->gameObject().activeInHierarchy())
        return std::nullopt;
    return rect->position();
}

Point UiPointOf(const engine::Component* c) {
    return c ? UiPoint(c->gameObject().GetComponent<engine::RectTransform>()) : std::nullopt;
}

// Uses the middle of the collider's bounds, since the object's own origin may lie at a hinge or a
// corner. With `tool` set the result is the finger's place under the part, not the part itself.
Point ColliderPoint(const HintScene& s, const engine::Collider* col, bool tool) {
    if (!col)
        return std::nullopt;
    const Vector3 centre = col->bounds().center();
    return tool ? s.ToolFinger(centre) : s.Project(centre);
}

Point TransformPoint(const HintScene& s, const engine::Transform* t, bool tool) {
    if (!t)
        return std::nullopt;
    return tool ? s.ToolFinger(t->position()) : s.Project(t->position());
}

// The upright box around a UI part in pixels. Taking the minimum and maximum over the corners
// keeps it right even when the part is rotated or mirrored.
std::optional<ScreenRect> UiArea(const engine::RectTransform* rect) {
    if (!rect || !rect->gameObject().activeInHierarchy())
        return std::nullopt;
    const auto corners = rect->GetWorldCorners();
    // Starting from a real corner, not from zero, keeps the screen's origin out of the box.
    ScreenRect r{corners[0], corners[0]};
    for (const Vector2& c : corners) {
        r.min = glm::min(r.min, c);
        r.max = glm::max(r.max, c);
    }
    return r;
}

// A share of the screen, from the bottom-left corner.
HintAnchor ScreenAt(float x, float y) {
    // The shares are captured by value and multiplied on each call, so the point follows a change
    // of screen size.
    return [x, y](const HintScene& s) -> Point { return Vector2(s.screen.x * x, s.screen.y * y); };
}

// An anchor moved by a share of the screen.
HintAnchor Shifted(HintAnchor base, float dx, float dy) {
    // The base anchor is moved into the new one, which therefore stands alone. A shift of (0.1,
    // -0.12) on a 1080 by 1920 screen is 108 pixels right and 230 down; an empty base stays empty.
    return [base = std::move(base), dx, dy](const HintScene& s) -> Point {
        Point at = base(s);
        if (at)
            *at += Vector2(s.screen.x * dx, s.screen.y * dy);
        return at;
    };
}

// The tool slot is looked up by type and then cast, so a missing tool or one of another class
// gives null.
game::HackingPhone* ThePhone(const HintScene& s) {
    if (!s.gm || !s.gm->player || !s.gm->player->toolsHolder)
        return nullptr;
    return dynamic_cast<game::HackingPhone*>(
        s.gm->player->toolsHolder->GetTool(game::ToolType::HackingTool));
}

// Searches below the current puzzle box on each call, so nothing is remembered from one box to the
// next.
game::ChipReplacement* TheChip(const HintScene& s) {
    if (!s.gm || !s.gm->puzzleBox)
        return nullptr;
    return s.gm->puzzleBox->gameObject().GetComponentInChildren<game::ChipReplacement>();
}

// Pixels of horizontal finger travel from the hatch's place to where it counts as open (or shut):
// the stops beside it on its track, at the game's rate of track units per pixel. Negative when
// the parts are not the ones the box builds.
float HatchSlidePixels(const game::ChipReplacement& chip, bool opening) {
    const auto* hatch = dynamic_cast<const engine::BoxCollider*>(chip.hatchCol.get());
    const auto* stop = dynamic_cast<const engine::BoxCollider*>(opening ? chip.openCol.get()
                                                                        : chip.closeCol.get());
    // Local positions can be compared only under the same parent; -1 tells the caller there is no
    // usable distance, unlike 0, which means no travel is left.
    if (!hatch || !stop || hatch->transform().parent() != stop->transform().parent())
        return -1;
    const float x = hatch->transform().localPosition().x;
    const float stopX = stop->transform().localPosition().x + stop->center.x;
    const float half = hatch->size.x / 2;
    // The gap between the facing edges of hatch and stop. With the hatch at x 0 and 2 wide, and an
    // opening stop centred on 3 and 1 wide, it is 3 - 0.5 - 1 - 0 = 1.5 track units. For shutting
    // the same sum is mirrored.
    const float travel =
        opening ? stopX - stop->size.x / 2 - half - x : x - (stopX + stop->size.x / 2 + half);
    // An overlap gives a negative gap, which becomes 0 so that it isn't taken for the -1 above.
    // Dividing by units per pixel turns track units into pixels.
    return std::max(0.0f, travel) / game::ChipReplacement::kTouchScale;
}

// Null unless the car has an ignition; the cable anchors check for it before they look for wires.
game::CablesPuzzle* TheCables(const HintScene& s) {
    game::Car* car = TheCar(s);
    return car && car->ignition ? car->ignition->ignitionCables.get() : nullptr;
}

// The first screw still in the lid.
const game::Screw* NextScrew(const HintScene& s) {
    // Steps over screws whose turning time is complete, so the hint moves to the next screw by
    // itself and loses its target when none is left.
    game::Car* car = TheCar(s);
    if (!car || !car->puzzleBoxLid)
        return nullptr;
    for (const auto& screw : car->puzzleBoxLid->screws) {
        if (screw && screw->secondsOnScrewDriver < screw->unscrewTime)
            return screw.get();
    }
    return nullptr;
}

// The door seal where the slim jim searches: at the lock's height, a share of the way from the
// door's middle to its front (+1) or back (-1) edge. The lock itself is for the player to find.
Point AlongSeal(const HintScene& s, float along, bool tool) {
    // The lock and the collider are both required: the collider gives the door's length, the lock
    // gives the height.
    game::Car* car = TheCar(s);
    if (!car || !car->door || !car->door->doorLock || !car->door->col)
        return std::nullopt;
    const engine::Bounds door = car->door->col->bounds();
    const Vector3 side = car->transform().forward();
    // The half-extents projected on the car's forward axis, made positive whichever way the car
    // faces. With a half of 0.6 m, `along` -0.7 lands 0.42 m behind the door's middle.
    const float half = std::abs(glm::dot(door.extents(), side));
    Vector3 at = door.center() + side * (along * half);
    // Only the height comes from the lock, so the hint shows the level to search at without giving
    // away how far along the lock is.
    at.y = car->door->doorLock->transform().position().y;
    return tool ? s.ToolFinger(at) : s.Project(at);
}

// ---- The look

// See-through, so that the part under the hand still shows.
constexpr engine::Color kGhost{1, 1, 1, 0.62f};
// A darker rim around each piece keeps the see-through hand readable on bright parts.
constexpr engine::Color kGhostEdge{0.04f, 0.05f, 0.1f, 0.45f};
// Shared by the glow, the frame and the screw gauge's fill; the halo repeats these values with a
// low alpha.
constexpr engine::Color kGlow{1.0f, 0.82f, 0.3f, 1};
// Caption: bold white on the deep night-blue panel, far above 4.5:1.
constexpr engine::Color kCaptionPanel{0.05f, 0.07f, 0.15f, 0.95f};
// In canvas units, as are the sizes passed to Ui.
constexpr float kCaptionSize = 50;
// One full turn in radians, used for the pulse and for converting between radians and degrees.
constexpr float kTwoPi = 6.2831853f;

// Finds a sprite by name or registers it, so all hints share one copy. A known name wins over the
// arguments: another shape or ratio needs a name of its own, which is why the screw gauge's
// thicker ring isn't "HintGlowRing".
const engine::Sprite* Shape(GameObject& any, const char* name, engine::SpriteShape shape,
                            float innerRatio = 0.5f) {
    if (const engine::Sprite* known = any.scene().engine().ui.sprites.Find(name))
        return known;
    engine::Sprite sprite;
    sprite.name = name;
    sprite.shape = shape;
    sprite.innerRatio = innerRatio;
    return &any.scene().engine().ui.sprites.Add(sprite);
}

// One piece of the hand: an edge 10 units larger than `size` with the fill set in by 5 on each
// side. A 170 by 190 palm thus gets a 180 by 200 edge that shows as a rim 5 wide.
void HandPiece(GameObject& hand, const char* name, Vector2 size, Vector2 position,
               const engine::Sprite* sprite) {
    GameObject& edge = Ui(hand, name, {0.5f, 0.5f}, size + Vector2(10, 10), position);
    Paint(edge, sprite, kGhostEdge);
    Paint(Stretch(edge, "Fill", 5), sprite, kGhost);
}

}  // namespace

// ---- HintGesture

HintScene HintGesture::Scene() const {
    // Gathered anew on each call, so a change of camera or screen size reaches the anchors in the
    // next frame. The game manager and the camera may both be null; the anchors check for that.
    HintScene s;
    s.gm = gm_.get();
    s.camera = engine::Camera::main(engine());
    s.screen = engine().ui.screenSize();
    return s;
}

// Restarts the gesture from its first pose each time the hint is shown. `shownAt_` also ranks the
// hints in HandTurn, where the latest goes first. Unscaled time keeps the hand moving while game
// time is slowed or stopped.
void HintGesture::OnEnable() {
    clock_ = 0;
    shownAt_ = engine().time.unscaledTime();
    // Looked up only while the handle is empty, so a manager that doesn't exist yet is tried again
    // at the next showing.
    if (!gm_)
        gm_ = engine().scenes.FindObjectOfType<game::GameManager>();
    if (!praise_)
        praise_ = engine().scenes.FindObjectOfType<game::MessagesView>();
}

// Slides praise pop-ups vertically out of `part`, a rectangle in pixels. LateUpdate calls it each
// frame, so a pop-up that appears or drifts into the part while the hint is up is moved as well.
void HintGesture::KeepPraiseOff(const ScreenRect& part, float screenHeight) {
    if (!praise_)
        return;
    for (const engine::Handle<engine::Transform>& spot : {praise_->point, praise_->point2}) {
        if (!spot)
            continue;
        for (int i = 0; i < spot->childCount(); ++i) {
            auto* rect = spot->GetChild(i).gameObject().GetComponent<engine::RectTransform>();
            if (!rect || !rect->gameObject().activeInHierarchy())
                continue;
            const std::optional<ScreenRect> pill = UiArea(rect);
            // Two boxes overlap unless one ends before the other begins on either axis.
            if (!pill || pill->max.x < part.min.x || pill->min.x > part.max.x ||
                pill->max.y < part.min.y || pill->min.y > part.max.y)
                continue;
            // Down is below the part, up above it; the way that moves it less and keeps it on
            // the screen.
            const float down = part.min.y - pill->max.y;
            // With the part from 400 to 600 and a pill from 500 to 620, down is -220 and up is
            // 100: up is shorter, and the pill ends at 600 to 720.
            const float up = part.max.y - pill->min.y;
            const bool downFits = pill->min.y + down >= 0;
            const bool upFits = pill->max.y + up <= screenHeight;
            // On a tie it goes down if that fits. When neither way fits it goes up, so the part is
            // uncovered even if the pill then leaves the screen.
            const float shift = downFits && (!upFits || -down <= up) ? down : up;
            rect->SetPosition(rect->position() + Vector2(0, shift));
        }
    }
}

// Gives this hint's time within its own gesture, or nothing while another hint has the hand. Each
// hint works out the whole schedule from the same showing times and periods, so they agree on
// whose turn it is without a common scheduler.
std::optional<float> HintGesture::HandTurn() {
    // A hint with no hand, no keys or no period takes no slot, or the others would wait for a
    // gesture that can't be seen.
    const auto plays = [](const HintGesture& g) {
        return g.isActiveAndEnabled() && g.hand && !g.keys.empty() && g.period > 0;
    };
    if (!plays(*this))
        return std::nullopt;
    // Climbs to the nearest canvas, or to the top of the hierarchy if there is none, so hints in a
    // nested group such as the chip's share turns with the rest.
    engine::Transform* top = &transform();
    while (top->parent() && !top->gameObject().GetComponent<engine::Canvas>())
        top = top->parent();
    // A member list, cleared and refilled so that its storage is reused from frame to frame.
    peers_.clear();
    top->gameObject().GetComponentsInChildren(peers_);
    std::erase_if(peers_, [&](const HintGesture* g) { return !plays(*g); });
    // The newest (the first of the newest in the hierarchy) leads; the others follow in order.
    std::size_t lead = 0;
    // The strict comparison leaves the earlier one in the hierarchy in front when two were shown
    // at the same moment.
    for (std::size_t i = 1; i < peers_.size(); ++i) {
        if (peers_[i]->shownAt_ > peers_[lead]->shownAt_)
            lead = i;
    }
    // A hint alone loops over its own period with no waiting.
    if (peers_.size() <= 1)
        return std::fmod(engine().time.unscaledTime() - shownAt_, period);
    float cycle = 0;
    for (const HintGesture* g : peers_)
        cycle += g->period;
    // Time is counted from the leader's showing, so the newest hint starts with its first pose.
    // With periods of 1.8 and 2.4 the cycle is 4.2, and at 3.0 the second hint is 1.2 into its
    // gesture.
    const float t =
        std::fmod(std::max(engine().time.unscaledTime() - peers_[lead]->shownAt_, 0.0f), cycle);
    float start = 0;
    for (std::size_t k = 0; k < peers_.size(); ++k) {
        // Puts the leader first and closes the gap it leaves. With four hints and leader 2, the
        // order for k = 0 to 3 is 2, 0, 1, 3.
        const HintGesture* g = peers_[k == 0 ? lead : (k <= lead ? k - 1 : k)];
        // Once this hint's slot is found the answer is settled: the time since the slot began if
        // now is inside it, otherwise nothing.
        if (g == this)
            return t >= start && t < start + period ? std::optional<float>(t - start)
                                                    : std::nullopt;
        start += g->period;
    }
    return std::nullopt;
}

// Draws one frame of the hint in order: target, frame or glow, hand, what hangs on the hand,
// trail, caption. The order matters, since the caption is placed by the target and hand positions
// found earlier.
void HintGesture::LateUpdate() {
    clock_ += engine().time.unscaledDeltaTime();
    const HintScene s = Scene();
    // Pixels per canvas unit: 1.5 on a 1620-wide screen. Pixel lengths are divided by it before
    // they become a sizeDelta, and key offsets are multiplied by it.
    const float scale = s.screen.x / 1080.0f;

    // Swings smoothly between 0 and 1 once every 0.9 seconds and drives both the frame and the
    // glow.
    const float beat = 0.5f + 0.5f * std::sin(clock_ * kTwoPi / 0.9f);
    const std::optional<ScreenRect> area = targetArea ? targetArea(s) : std::nullopt;
    // The middle of the area comes first; the plain target serves when there is no area function
    // or it finds nothing this frame.
    targetOnScreen = area     ? std::optional<Vector2>((area->min + area->max) * 0.5f)
                     : target ? target(s)
                              : std::nullopt;
    if (frame) {
        frame->gameObject().SetActive(area.has_value());
        if (area && scale > 0) {
            frame->SetPosition(*targetOnScreen);
            // The frame breathes between 14 and 26 units outside the part. On a 1620-wide screen
            // an area 300 pixels wide is 200 units, so the frame is 228 to 252 units wide.
            const float margin = 14 + 12 * beat;
            frame->sizeDelta = (area->max - area->min) / scale + Vector2(2 * margin);
        }
    }
    // The part and its glow stay in sight: a praise pop-up that lands there moves off.
    if (area) {
        const Vector2 margin(30 * scale);
        KeepPraiseOff({area->min - margin, area->max + margin}, s.screen.y);
    } else if (targetOnScreen) {
        const Vector2 ring(125 * scale);  // the glow's halo at its widest
        KeepPraiseOff({*targetOnScreen - ring, *targetOnScreen + ring}, s.screen.y);
    }
    if (glow) {
        // The round glow is for parts without an area; where there is one, the frame marks it
        // instead.
        glow->gameObject().SetActive(targetOnScreen.has_value() && !area);
        if (targetOnScreen) {
            glow->SetPosition(*targetOnScreen);
            const float size = 1.0f + 0.22f * beat;
            glow->transform().SetLocalScale({size, size, 1});
        }
    }

    // The hand between the two poses either side of now; it touches while the earlier one does.
    bool down = false;
    Point at;
    const std::optional<float> turn = HandTurn();
    if (!keys.empty() && period > 0) {
        // A waiting hint still works out its first pose, because the caption below may need `at`
        // to choose its side.
        const float t = turn.value_or(0);
        std::size_t i = 0;
        // Stops at the last key whose time has come; the keys must be in ascending time for this.
        while (i + 1 < keys.size() && keys[i + 1].time <= t)
            ++i;
        const HintKey& a = keys[i];
        // After the last key this wraps to the first, which keeps the index valid; the position
        // itself isn't blended back.
        const HintKey& b = keys[(i + 1) % keys.size()];
        const float end = i + 1 < keys.size() ? b.time : period;
        // The fraction of the way to the next key. Two keys with the same time give 0 instead of a
        // division by zero.
        const float f = end > a.time ? engine::math::Clamp01((t - a.time) / (end - a.time)) : 0;
        // Eases in and out: a fraction of 0.25 becomes about 0.16, 0.5 stays 0.5 and 0.75 becomes
        // about 0.84, so the hand starts and stops gently.
        const float e = f * f * (3 - 2 * f);
        const Point pa = a.anchor ? a.anchor(s) : std::nullopt;
        const Point pb = b.anchor ? b.anchor(s) : std::nullopt;
        // Both poses must exist, so a drag whose end can't be found shows no hand at all, not half
        // a gesture.
        if (pa && pb) {
            const Vector2 from = *pa + a.offset * scale;
            const Vector2 to = *pb + b.offset * scale;
            // From the last key to the end of the period the hand rests where it is. A gesture
            // with its last key at 1.3 and a period of 1.9 pauses for 0.6 seconds before it starts
            // over.
            at = i + 1 < keys.size() ? from + (to - from) * e : from;
        }
        down = a.down;
    }
    // Waiting its turn, the hint keeps its glow and caption but shows no hand.
    const bool handShown = at.has_value() && turn.has_value();
    if (hand) {
        hand->gameObject().SetActive(handShown);
        if (handShown) {
            hand->SetPosition(*at);
            // The hand shrinks a little while it touches, as if pressed towards the screen.
            const float size = down ? 0.9f : 1.0f;
            hand->transform().SetLocalScale({size, size, 1});
        }
    }
    if (press) {
        press->gameObject().SetActive(handShown && down);
        if (handShown && down) {
            press->SetPosition(*at);
            // While the finger is down the ring grows from 0.8 to 1.3 of its size and starts
            // again, 1.6 times a second.
            const float ripple = 0.8f + 0.5f * std::fmod(clock_ * 1.6f, 1.0f);
            press->transform().SetLocalScale({ripple, ripple, 1});
        }
    }

    // The carried picture rides an eighth of the screen above the fingertip, matching ToolFinger,
    // and shows just while the finger is down.
    if (carried) {
        carried->gameObject().SetActive(handShown && down);
        if (handShown && down)
            carried->SetPosition(*at + Vector2(0, s.screen.y / 8));
    }
    if (trail) {
        const Point from = trailFrom ? trailFrom(s) : std::nullopt;
        const Point to = trailTo ? trailTo(s) : std::nullopt;
        const Vector2 a = from.value_or(Vector2(0)), b = to.value_or(Vector2(0));
        // Ends within a pixel of each other have no useful direction, so the track and its end
        // ring are both hidden.
        const bool shown = from && to && scale > 0 && glm::length(b - a) > 1;
        trail->gameObject().SetActive(shown);
        if (trailEnd)
            trailEnd->gameObject().SetActive(shown);
        if (shown) {
            const Vector2 d = b - a;
            // The bar is centred between the ends, stretched to their distance in canvas units and
            // turned along the line; its thickness stays as built.
            trail->SetPosition((a + b) * 0.5f);
            trail->sizeDelta = {glm::length(d) / scale, trail->sizeDelta.y};
            trail->transform().SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 360 / kTwoPi});
            if (trailEnd)
                trailEnd->SetPosition(b);
        }
    }

    // Top or bottom, away from the part (and from the hand when there is no part).
    captionAvoid_ = targetOnScreen && scale > 0 ? std::optional<Vector2>(*targetOnScreen / scale)
                                                : std::nullopt;
    if (caption && captionAbovePart && targetOnScreen && scale > 0) {
        // Measured from the part upwards, not from a screen edge, though it is still stored as a
        // height above the bottom.
        PlaceCaption(true, targetOnScreen->y / scale + *captionAbovePart);
        // Its part has a screen of its own round it: the caption is not moved off it.
        captionAvoid_.reset();
    } else if (caption) {
        // Away from the part and from where the hand plays: for a held tool the hand works an
        // eighth of the screen under the part, and a caption there would hide the gesture.
        Vector2 path(0);
        // The plain average of all key positions stands for where the hand works; keys whose
        // anchor has no value are left out.
        int points = 0;
        for (const HintKey& key : keys) {
            if (const Point p = key.anchor ? key.anchor(s) : std::nullopt) {
                path += *p + key.offset * scale;
                ++points;
            }
        }
        // Halfway between the part and the hand's average. On a 1920-high screen a part at 1200
        // with the hand around 500 gives 850, under the middle at 960, so the caption goes to the
        // top although the part is in the upper half.
        Point avoid = targetOnScreen ? targetOnScreen : at;
        if (avoid && points > 0)
            avoid = (*avoid + path / static_cast<float>(points)) * 0.5f;
        // With neither a part nor a hand to avoid, the caption goes to the bottom.
        const bool atBottom = !avoid || avoid->y > s.screen.y * 0.5f;
        PlaceCaption(atBottom, atBottom ? captionBottom : captionTop);
    }
    if (caption && scale > 0) {
        // Every hint of the overlay, however deep (the chip's four sit in a group of their own).
        engine::Transform* top = &transform();
        while (top->parent() && !top->gameObject().GetComponent<engine::Canvas>())
            top = top->parent();
        // Each hint puts its own caption back on its base spot just above, which undoes earlier
        // stacking. Running the stacking after each of them means the last hint to update leaves
        // all captions settled.
        StackCaptions(top->gameObject(), s.screen.y / scale);
    }
}

// Puts the caption `y` units in from the bottom or the top edge. The side and height are
// remembered apart from the caption's position, so StackCaptions starts from the wanted spot each
// time and its shifts don't add up over the frames.
void HintGesture::PlaceCaption(bool atBottom, float y) {
    captionAtBottom_ = atBottom;
    captionBaseY_ = y;
    caption->anchorMin = caption->anchorMax = {0.5f, atBottom ? 0.0f : 1.0f};
    caption->SetAnchoredPosition({0, atBottom ? y : -y});
}

// Spreads the visible captions so that none overlap, working in heights above the bottom edge for
// both sides. Earlier hints in the hierarchy keep their spots and later ones give way.
void HintGesture::StackCaptions(GameObject& hints, float canvasHeight) {
    constexpr float kGap = 16;
    // Middles from the bottom edge, in canvas units, of the captions placed so far.
    struct Placed {
        float middle, half;
    };
    std::vector<Placed> placed;
    std::vector<HintGesture*> gestures;
    hints.GetComponentsInChildren(gestures);
    for (HintGesture* g : gestures) {
        if (!g->gameObject().activeInHierarchy() || !g->caption ||
            !g->caption->gameObject().activeInHierarchy())
            continue;
        const float half = g->caption->sizeDelta.y * 0.5f;
        // Finds a placed caption that is too close. Two captions 150 high need their middles 75 +
        // 75 + 16 = 166 units apart.
        const auto clash = [&](float middle) {
            for (const Placed& p : placed) {
                if (std::abs(p.middle - middle) < p.half + half + kGap)
                    return &p;
            }
            return static_cast<const Placed*>(nullptr);
        };
        // Compares heights alone, since captions are centred and nearly as wide as the canvas.
        const auto covers = [&](float middle) {
            return g->captionAvoid_ && std::abs(g->captionAvoid_->y - middle) < half;
        };
        // From its own spot away from its edge until it is clear of the earlier ones.
        const auto settle = [&](bool atBottom, float base) {
            float middle = atBottom ? base : canvasHeight - base;
            // Jumps just past the caption in the way and tests again, as the new spot may meet
            // another. From a base of 200 at the bottom, with a 150-high caption already at 200,
            // the next one goes to 366.
            for (const Placed* p = clash(middle); p; p = clash(middle))
                middle = atBottom ? p->middle + p->half + half + kGap
                                  : p->middle - p->half - half - kGap;
            return middle;
        };
        bool atBottom = g->captionAtBottom_;
        float middle = settle(atBottom, g->captionBaseY_);
        // Stacking can push a caption over its own part. The opposite edge is then tried, and
        // taken only if it leaves the part clear; otherwise the first choice stands. Captions tied
        // to a part are left on their side.
        if (covers(middle) && !g->captionAbovePart) {
            const bool other = !atBottom;
            const float base = other ? g->captionBottom : g->captionTop;
            const float moved = settle(other, base);
            if (!covers(moved)) {
                atBottom = other;
                middle = moved;
            }
        }
        g->caption->anchorMin = g->caption->anchorMax = {0.5f, atBottom ? 0.0f : 1.0f};
        // A top anchor measures downwards as negative, so the height from the bottom is reduced by
        // the canvas height.
        g->caption->SetAnchoredPosition({0, atBottom ? middle : middle - canvasHeight});
        placed.push_back({middle, half});
    }
}

// ---- PuzzleGauges

int PuzzleGauges::BarsFor(float distance) {
    const float near = 1 - engine::math::Clamp01(distance / game::SlimJim::kBeepRange);
    // At or beyond the range the product is 0; the lower limit still lights one bar, so the gauge
    // reads as cold and not as switched off.
    return std::clamp(static_cast<int>(std::ceil(near * kBars)), 1, kBars);
}

// The gauges build their own scene each frame and aren't tied to any hint, so they work whether or
// not the tutorial shows one.
void PuzzleGauges::LateUpdate() {
    if (!gm_)
        gm_ = engine().scenes.FindObjectOfType<game::GameManager>();
    HintScene s;
    s.gm = gm_.get();
    s.camera = engine::Camera::main(engine());
    s.screen = engine().ui.screenSize();
    ShowScrew(s);
    ShowSearch(s);
}

// Shows how far one screw has come, as a ring around it, and hides the ring when no screw has been
// started or the lid is inactive.
void PuzzleGauges::ShowScrew(const HintScene& s) {
    if (!screwGauge)
        return;
    // The screw being turned, else one left part way.
    const game::Screw* shown = nullptr;
    game::Car* car = TheCar(s);
    if (car && car->puzzleBoxLid && car->puzzleBoxLid->gameObject().activeInHierarchy()) {
        for (const auto& screw : car->puzzleBoxLid->screws) {
            if (!screw || screw->secondsOnScrewDriver >= screw->unscrewTime)
                continue;
            // A screw being turned wins at once. A part-turned one is only remembered, and the
            // search goes on: if the first is half out and the third is turning, the third is
            // shown.
            if (screw->beingUnscrewed) {
                shown = screw.get();
                break;
            }
            if (!shown && screw->secondsOnScrewDriver > 0)
                shown = screw.get();
        }
    }
    const Point at = shown ? s.Project(shown->transform().position()) : std::nullopt;
    // Also hides the gauge when the screw is out of the camera's view, since `at` is then empty.
    screwGauge->gameObject().SetActive(at.has_value());
    if (!at)
        return;
    screwGauge->SetPosition(*at);
    // The loop passes over finished screws, so the turned time is below the full time and the fill
    // stays short of a complete ring.
    if (screwFill)
        screwFill->SetFillAmount(shown->secondsOnScrewDriver / shown->unscrewTime);
}

// Shows how near the slim jim's tip is to the lock, by bars, colour and a word.
void PuzzleGauges::ShowSearch(const HintScene& s) {
    if (!searchGauge)
        return;
    const game::SlimJim* jim = nullptr;
    if (s.gm && s.gm->player && s.gm->player->toolsHolder) {
        jim = dynamic_cast<const game::SlimJim*>(s.gm->player->toolsHolder->activeTool.get());
        // The gauge belongs to the search alone: the tool must be in use with the pointer held
        // down, and it goes away once the tool is pulling. Both points are needed to measure the
        // distance.
        if (jim && (!jim->gameObject().activeInHierarchy() || jim->isPulling() || !jim->point ||
                    !jim->doorLockPos || !engine().input.GetMouseButton(0)))
            jim = nullptr;
    }
    const Point at = jim ? s.Project(jim->point->position()) : std::nullopt;
    searchGauge->gameObject().SetActive(at.has_value());
    if (!at)
        return;
    // Beside the tip, on the side with more room.
    const float side = at->x < s.screen.x * 0.5f ? 1.0f : -1.0f;
    searchGauge->SetPosition(*at + Vector2(side * s.screen.x * 0.2f, 0));
    // The distance is measured in the world, not on the screen, so the camera's angle doesn't
    // change the reading.
    const int lit = BarsFor(glm::length(jim->point->position() - jim->doorLockPos->position()));
    static constexpr engine::Color kCold{0.35f, 0.6f, 1.0f, 1};
    static constexpr engine::Color kHot{1.0f, 0.3f, 0.2f, 1};
    static constexpr engine::Color kUnlit{0.2f, 0.22f, 0.3f, 0.8f};
    // 0 with one bar lit and 1 with all of them, so the colour runs from blue to red in step with
    // the bars. All lit bars and the word share it.
    const float heat = static_cast<float>(lit - 1) / (kBars - 1);
    const engine::Color hot = engine::math::Lerp(kCold, kHot, heat);
    for (std::size_t i = 0; i < searchBars.size(); ++i) {
        if (searchBars[i])
            searchBars[i]->color = static_cast<int>(i) < lit ? hot : kUnlit;
    }
    if (searchWord) {
        const char* word = lit >= 5 ? "HOT!" : lit >= 3 ? "WARMER" : "COLD";
        // The text is replaced only when the word changes; the colour is set each frame.
        if (searchWord->text != word)
            searchWord->text = word;
        searchWord->color = hot;
    }
}

// ---- The overlays

namespace {

// What MakeHint gives back: the root goes to the view to be switched on and off, and the gesture
// lets the builder add an area, a trail or a carried picture. Neither pointer owns anything.
struct Hint {
    GameObject* root = nullptr;
    HintGesture* gesture = nullptr;
};

// Builds a complete hint with all its pieces, even those a particular hint won't use; HintGesture
// hides the ones with nothing to show. The pieces are created from back to front, so the hand lies
// over the trail and the caption over the hand.
Hint MakeHint(GameObject& parent, const char* name, const std::string& text, HintAnchor target,
              std::vector<HintKey> keys, float period) {
    GameObject& root = Stretch(parent, name);
    auto& g = root.AddComponent<HintGesture>();
    g.target = std::move(target);
    g.keys = std::move(keys);
    g.period = period;

    const engine::Sprite* ring = Shape(root, "HintGlowRing", engine::SpriteShape::Ring, 0.8f);
    const engine::Sprite* circle = Shape(root, "HintHalo", engine::SpriteShape::Circle);
    GameObject& glow = Ui(root, "Glow", {0, 0}, {190, 190});
    Paint(glow, ring, kGlow);
    Paint(Ui(glow, "Halo", {0.5f, 0.5f}, {250, 250}), circle, {1.0f, 0.82f, 0.3f, 0.18f});
    g.glow = glow.GetComponent<engine::RectTransform>();

    // Four glowing edges, kept round the part's rectangle.
    GameObject& frame = Ui(root, "Frame", {0, 0}, {100, 100});
    const engine::Sprite* edge = Rounded(root, "HintFrameEdge", 5);
    const Vector2 edges[4][2] = {
        {{0, 1}, {1, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
    // Each bar is anchored to one side of the frame and stretches along it, 10 units thick.
    // Resizing the frame in LateUpdate is then enough to move all four.
    for (const auto& e : edges) {
        GameObject& bar = Ui(frame, "Edge", e[0], {10, 10});
        auto* rt = bar.GetComponent<engine::RectTransform>();
        rt->anchorMin = e[0];
        rt->anchorMax = e[1];
        rt->sizeDelta = e[0].y == e[1].y ? Vector2(0, 10) : Vector2(10, 0);
        rt->SetAnchoredPosition({0, 0});
        Paint(bar, edge, kGlow);
    }
    g.frame = frame.GetComponent<engine::RectTransform>();
    frame.SetActive(false);

    // A drag's track and its end, under the hand.
    GameObject& trail = Ui(root, "Trail", {0, 0}, {10, 16});
    Paint(trail, Rounded(root, "HintTrail", 8), {1, 1, 1, 0.55f});
    g.trail = trail.GetComponent<engine::RectTransform>();
    trail.SetActive(false);
    GameObject& trailEnd = Ui(root, "TrailEnd", {0, 0}, {90, 90});
    Paint(trailEnd, ring, {1, 1, 1, 0.75f});
    g.trailEnd = trailEnd.GetComponent<engine::RectTransform>();
    trailEnd.SetActive(false);

    GameObject& press = Ui(root, "Press", {0, 0}, {120, 120});
    Paint(press, ring, {1, 1, 1, 0.85f});
    g.press = press.GetComponent<engine::RectTransform>();

    // The ghost hand points up and a little left, its fingertip on the pivot.
    GameObject& hand = Ui(root, "GhostHand", {0, 0}, {0, 0});
    const engine::Sprite* rounded = Rounded(root, "GhostHandPiece", 34);
    HandPiece(hand, "Palm", {170, 190}, {40, -250}, rounded);
    HandPiece(hand, "Thumb", {56, 130}, {-62, -215}, rounded);
    HandPiece(hand, "Finger", {64, 190}, {0, -80}, rounded);
    HandPiece(hand, "Knuckles", {120, 100}, {62, -160}, rounded);
    hand.transform().SetLocalEulerAngles({0, 0, 18});
    g.hand = hand.GetComponent<engine::RectTransform>();

    // The height of 150 is what StackCaptions reads to keep captions apart; the anchor set here is
    // replaced when the caption is placed.
    GameObject& caption = Ui(root, "Caption", {0.5f, 0}, {980, 150});
    g.captionPanel = &Paint(caption, Rounded(root, "HintCaption", 30), kCaptionPanel);
    g.captionText = &Label(Stretch(caption, "Text", 16), text, kCaptionSize, kWhite);
    g.caption = caption.GetComponent<engine::RectTransform>();

    // Hints start hidden; showing one runs OnEnable, which starts its gesture from the first pose.
    root.SetActive(false);
    return {&root, &g};
}

// Takes the finger state before the offset, unlike HintKey's own order, so that the offset can be
// left out.
HintKey Key(float time, HintAnchor anchor, bool down, Vector2 offset = {0, 0}) {
    return {time, std::move(anchor), offset, down};
}

}  // namespace

// Builds the overlay under `ui` and its controller under `controllers`, connects the two and
// returns the controller. The anchors capture no game objects, so they work for cars and puzzle
// boxes that come into being later.
game::OBController& BuildOnboardingScreen(GameObject& ui, GameObject& controllers) {
    engine::Scene& scene = ui.scene();
    GameObject& root = Stretch(ui, "Onboarding");
    // Over the phone's own screens too.
    root.AddComponent<engine::Canvas>().sortingOrder = 2;
    auto& view = root.AddComponent<game::OBView>();
    auto& controller = scene.CreateGameObject("Onboarding", &controllers.transform())
                           .AddComponent<game::OBController>();
    controller.view = &view;

    // Start of a mission: take the car offered.
    const HintAnchor takeCar = [](const HintScene& s) -> Point {
        // Checks each link on the way to the button, because the brief and its view may not be
        // there when the hint asks.
        if (!s.gm || !s.gm->missionBriefController || !s.gm->missionBriefController->view)
            return std::nullopt;
        const game::MissionBriefView& v = *s.gm->missionBriefController->view;
        return v.car && v.car->takeCar ? UiPointOf(v.car->takeCar.get()) : std::nullopt;
    };
    {
        // The hand comes in from the lower right in 0.7 seconds, presses from 0.9 to 1.2 and rests
        // until 1.8.
        Hint start =
            MakeHint(root, "missionStartOB", "TAP TO TAKE THE JOB", takeCar,
                     {Key(0, Shifted(takeCar, 0.1f, -0.12f), false), Key(0.7f, takeCar, false),
                      Key(0.9f, takeCar, true), Key(1.2f, takeCar, false)},
                     1.8f);
        // Between the client's message and the job card.
        start.gesture->captionAbovePart = 690;
        // With an area the button gets a frame around its whole shape instead of a round glow.
        start.gesture->targetArea = [](const HintScene& s) -> std::optional<ScreenRect> {
            if (!s.gm || !s.gm->missionBriefController || !s.gm->missionBriefController->view)
                return std::nullopt;
            const game::MissionBriefView& v = *s.gm->missionBriefController->view;
            if (!v.car || !v.car->takeCar)
                return std::nullopt;
            return UiArea(v.car->takeCar->gameObject().GetComponent<engine::RectTransform>());
        };
        view.missionStartOB = start.root;
    }

    // Slim jim: sweep along the door seal; the gauge beside the tip runs hot near the lock.
    auto seal = [](float along, bool tool) {
        // Makes an anchor for a fixed share of the door; both values are captured by copy, as the
        // anchor outlives this call.
        return HintAnchor([along, tool](const HintScene& s) { return AlongSeal(s, along, tool); });
    };
    // The finger stays down for the whole sweep there and back. The last key falls exactly on the
    // period, so it serves as the end of the way back and the loop closes without a jump.
    Hint slimJim =
        MakeHint(root, "slimJimOpenOB", "SLIDE ALONG THE DOOR SEAL\nHOTTER MEANS NEARER THE LOCK",
                 seal(0, false),
                 {Key(0, seal(-0.7f, true), true), Key(1.2f, seal(0.7f, true), true),
                  Key(2.4f, seal(-0.7f, true), true)},
                 2.4f);
    // The seal glows as a strip along the door where the tip is to go.
    slimJim.gesture->targetArea = [](const HintScene& s) -> std::optional<ScreenRect> {
        const Point a = AlongSeal(s, -0.8f, false);
        const Point b = AlongSeal(s, 0.8f, false);
        if (!a || !b)
            return std::nullopt;
        // Both ends lie at the lock's height and may form a flat line on the screen, so 4 pixels
        // above and below give the strip some body.
        return ScreenRect{glm::min(*a, *b) - Vector2(0, 4), glm::max(*a, *b) + Vector2(0, 4)};
    };
    view.slimJimOpenOB = slimJim.root;

    // Hammer: drag it up into the window.
    const HintAnchor glass = [](const HintScene& s) -> Point {
        game::Car* car = TheCar(s);
        if (!car || !car->door || !car->door->window)
            return std::nullopt;
        return ColliderPoint(s, car->door->window->col.get(), false);
    };
    const HintAnchor glassTool = [](const HintScene& s) -> Point {
        game::Car* car = TheCar(s);
        if (!car || !car->door || !car->door->window)
            return std::nullopt;
        return ColliderPoint(s, car->door->window->col.get(), true);
    };
    // The finger starts 0.3 of the screen below its final place, already down, and rises for a
    // second. The glow uses the glass itself, while the hand uses the point under it where a held
    // tool needs the finger.
    view.breakWindowOB = MakeHint(root, "breakWindowOB", "DRAG THE HAMMER UP INTO THE GLASS", glass,
                                  {Key(0, Shifted(glassTool, 0, -0.3f), true),
                                   Key(1.0f, glassTool, true), Key(1.3f, glassTool, false)},
                                  1.9f)
                             .root;

    // Screws: hold the screwdriver on each screw until it drops.
    const HintAnchor screw = [](const HintScene& s) -> Point {
        // Asked each frame, so the glow and the hand move on to the next screw as soon as one is
        // out.
        const game::Screw* sc = NextScrew(s);
        return sc ? TransformPoint(s, &sc->transform(), false) : std::nullopt;
    };
    const HintAnchor screwTool = [](const HintScene& s) -> Point {
        const game::Screw* sc = NextScrew(s);
        return sc ? TransformPoint(s, &sc->transform(), true) : std::nullopt;
    };
    // The finger stays down from 0.6 to 2.2 seconds, far longer than the taps elsewhere, to show
    // that the screw needs a hold.
    view.unscrewLidOB = MakeHint(root, "unscrewLidOB", "HOLD THE SCREWDRIVER ON EACH SCREW", screw,
                                 {Key(0, Shifted(screwTool, -0.15f, -0.1f), false),
                                  Key(0.6f, screwTool, true), Key(2.2f, screwTool, false)},
                                 2.6f)
                            .root;

    // Wedge: the screwdriver sits in the gap; lever it with three drags down.
    const HintAnchor wedge = [](const HintScene& s) -> Point {
        game::Car* car = TheCar(s);
        if (!car || !car->puzzleBoxLid || !car->puzzleBoxLid->wedgePoint)
            return std::nullopt;
        return TransformPoint(s, &car->puzzleBoxLid->wedgePoint->transform(), false);
    };
    {
        std::vector<HintKey> keys;
        const float lengths[] = {0.1f, 0.16f, 0.24f};
        for (int i = 0; i < 3; ++i) {
            // Drags start at 0, 0.9 and 1.8 seconds and take 0.55 each. They begin at 0.6 of the
            // height and end at 0.5, 0.44 and 0.36; in between, the lifted hand returns to the
            // start in 0.35 seconds.
            const float t = 0.9f * i;
            keys.push_back(Key(t, ScreenAt(0.5f, 0.6f), true));
            keys.push_back(Key(t + 0.55f, ScreenAt(0.5f, 0.6f - lengths[i]), false));
        }
        view.wedgeLidOB = MakeHint(root, "wedgeLidOB", "DRAG DOWN 3 TIMES TO PRY THE LID", wedge,
                                   std::move(keys), 3.2f)
                              .root;
    }

    // Timeline: it glows, and the hand taps the box's parts in its order.
    const HintArea timeline = [](const HintScene& s) -> std::optional<ScreenRect> {
        if (!s.gm || !s.gm->hotWireController || !s.gm->hotWireController->view)
            return std::nullopt;
        const game::HotwireView& v = *s.gm->hotWireController->view;
        if (v.steps.empty() || !v.steps.front() || !v.steps.back())
            return std::nullopt;
        std::optional<ScreenRect> first =
            UiArea(v.steps.front()->gameObject().GetComponent<engine::RectTransform>());
        const std::optional<ScreenRect> last =
            UiArea(v.steps.back()->gameObject().GetComponent<engine::RectTransform>());
        if (!first || !last)
            return std::nullopt;
        // Joining the first and last step's boxes covers the row between them, without visiting
        // the steps in the middle.
        first->min = glm::min(first->min, last->min);
        first->max = glm::max(first->max, last->max);
        return first;
    };
    auto boxPart = [](std::size_t index) {
        return HintAnchor([index](const HintScene& s) -> Point {
            if (!s.gm || !s.gm->hotWireController)
                return std::nullopt;
            const auto& steps = s.gm->hotWireController->solutionSteps();
            if (steps.empty())
                return std::nullopt;
            // An index past the end falls back to the last step: a two-step solution makes the
            // hand tap part 0, then part 1 twice.
            const game::HighjackStep& step = steps[std::min(index, steps.size() - 1)];
            if (!step.answerGO)
                return std::nullopt;
            // The middle of a collider marks the part better than its origin, which is used only
            // when the part has no collider.
            if (const auto* col = step.answerGO->GetComponentInChildren<engine::Collider>())
                return ColliderPoint(s, col, false);
            return TransformPoint(s, &step.answerGO->transform(), false);
        });
    };
    {
        // No plain target here, since the timeline's area marks the place. The hand makes three
        // taps of 0.25 seconds, at 0.4, 1.2 and 2.0, and travels between them with the finger up.
        Hint order = MakeHint(
            root, "highlightTimelineOB", "TAP THE PARTS IN THIS ORDER", nullptr,
            {Key(0, boxPart(0), false), Key(0.4f, boxPart(0), true), Key(0.65f, boxPart(0), false),
             Key(1.2f, boxPart(1), true), Key(1.45f, boxPart(1), false),
             Key(2.0f, boxPart(2), true), Key(2.25f, boxPart(2), false)},
            2.8f);
        order.gesture->targetArea = timeline;
        view.highlightTimelineOB = order.root;
    }

    // Key hole: one upward swipe turns the screwdriver.
    const HintAnchor keyHole = [](const HintScene& s) -> Point {
        game::Car* car = TheCar(s);
        if (!car || !car->ignition || !car->ignition->ignitionJam)
            return std::nullopt;
        return TransformPoint(s, &car->ignition->ignitionJam->transform(), false);
    };
    // The swipe goes up the middle of the screen from a quarter to 0.6 of its height, while the
    // glow stays on the key hole.
    view.ignitionJamOB =
        MakeHint(root, "ignitionJamOB", "SWIPE UP TO TURN THE SCREWDRIVER", keyHole,
                 {Key(0, ScreenAt(0.5f, 0.25f), true), Key(0.7f, ScreenAt(0.5f, 0.6f), true),
                  Key(0.9f, ScreenAt(0.5f, 0.6f), false)},
                 1.6f)
            .root;

    // Cables: sweep the cutter across each, then drag two loose ends together.
    auto cable = [](float across, bool tool) {
        return HintAnchor([across, tool](const HintScene& s) -> Point {
            game::CablesPuzzle* cables = TheCables(s);
            if (!cables)
                return std::nullopt;
            // Takes the first cable that still exists, so an empty entry at the front doesn't cost
            // the hint its target.
            for (const auto& c : cables->cables) {
                if (!c)
                    continue;
                const Vector3 at = c->transform().position() + c->transform().right() * across;
                return tool ? s.ToolFinger(at) : s.Project(at);
            }
            return std::nullopt;
        });
    };
    // The end wire on the left (-1) or the right (+1) of the row as seen, a little beyond it, at
    // the cutter's height: one sweep between the two crosses every wire.
    auto wireRowEnd = [](float side) {
        return HintAnchor([side](const HintScene& s) -> Point {
            game::CablesPuzzle* cables = TheCables(s);
            if (!cables)
                return std::nullopt;
            Point end;
            for (const auto& c : cables->cables) {
                const Point at = c ? s.ToolFinger(c->transform().position()) : std::nullopt;
                // Multiplying by `side` makes one test find either end: -1 keeps the leftmost
                // wire, +1 the rightmost. It goes by screen positions, so the order of the list
                // doesn't matter.
                if (at && (!end || (at->x - end->x) * side > 0))
                    end = at;
            }
            if (end)
                end->x += side * s.screen.x * 0.08f;
            return end;
        });
    };
    view.cutCableOB =
        MakeHint(root, "cutCableOB", "SWIPE THE CUTTER ACROSS EVERY WIRE", cable(0, false),
                 {Key(0, wireRowEnd(-1), true), Key(0.9f, wireRowEnd(1), true),
                  Key(1.2f, wireRowEnd(1), false)},
                 1.8f)
            .root;
    // Two loose ends of different cables; the list is kept so that looking allocates nothing.
    auto ends = std::make_shared<std::vector<game::CableTrigger*>>();
    // Both anchors share the list through the pointer they capture; each call refills it, so
    // nothing found earlier is relied on.
    auto cableEnd = [ends](int which) {
        return HintAnchor([ends, which](const HintScene& s) -> Point {
            game::CablesPuzzle* cables = TheCables(s);
            if (!cables)
                return std::nullopt;
            ends->clear();
            cables->gameObject().GetComponentsInChildren(*ends);
            const game::CableTrigger* first = nullptr;
            for (const game::CableTrigger* end : *ends) {
                if (!first) {
                    first = end;
                    if (which == 0)
                        return s.Project(end->transform().position());
                } else if (end->cable != first->cable) {
                    return s.Project(end->transform().position());
                }
            }
            return std::nullopt;
        });
    };
    view.cableDragOB =
        MakeHint(root, "cableDragOB", "DRAG A LOOSE END ONTO ANOTHER WIRE", cableEnd(1),
                 {Key(0, cableEnd(0), true), Key(1.0f, cableEnd(1), true),
                  Key(1.3f, cableEnd(1), false)},
                 2.0f)
            .root;

    // Ring hack on the phone: turn the ring by dragging round it.
    auto ringPoint = [](float degrees) {
        return HintAnchor([degrees](const HintScene& s) -> Point {
            game::HackingPhone* phone = ThePhone(s);
            const game::CircleHackController* hack =
                phone ? phone->circleHackController.get() : nullptr;
            const game::CircleHackView* v = hack ? hack->view.get() : nullptr;
            if (!v || v->rings.empty())
                return std::nullopt;
            // Keeps the ring index in range: a negative one means the first ring and one past the
            // end means the last.
            const std::size_t i = std::min<std::size_t>(
                static_cast<std::size_t>(std::max(0, hack->currentRing)), v->rings.size() - 1);
            const engine::RectTransform* rect =
                v->rings[i] ? v->rings[i]->rectTransform() : nullptr;
            if (!rect || !rect->gameObject().activeInHierarchy())
                return std::nullopt;
            const auto corners = rect->GetWorldCorners();
            // Corners 0 and 3 span one side of the ring, so 0.42 of it lies just inside the outer
            // edge: 252 pixels on a ring 600 wide.
            const float radius = 0.42f * glm::length(corners[3] - corners[0]);
            const float r = degrees * kTwoPi / 360;
            // Angles run anticlockwise from the right: -90 is the bottom of the ring and 90 the
            // top.
            return rect->position() + radius * Vector2(std::cos(r), std::sin(r));
        });
    };
    {
        std::vector<HintKey> keys;
        // Seven keys, 30 degrees and 0.25 seconds apart, go from the bottom over the right side to
        // the top, where the finger lifts. The hand moves straight between keys, so short steps
        // are needed to follow the curve; at 30 degrees it strays about 3% of the radius.
        for (int i = 0; i <= 6; ++i)
            keys.push_back(Key(0.25f * i, ringPoint(-90 + 30.0f * i), i < 6));
        view.hackingToolOB = MakeHint(root, "hackingToolOB", "DRAG ROUND TO TURN THE RING",
                                      ringPoint(90), std::move(keys), 2.2f)
                                 .root;
    }

    // Blowtorch: hold the flame on the clamp until it burns through.
    const HintAnchor clamp = [](const HintScene& s) -> Point {
        // The wheel boot is optional on a car; without one the hint has neither glow nor hand.
        game::Car* car = TheCar(s);
        return car && car->wheelBoot ? ColliderPoint(s, car->wheelBoot->col.get(), false)
                                     : std::nullopt;
    };
    const HintAnchor clampTool = [](const HintScene& s) -> Point {
        game::Car* car = TheCar(s);
        return car && car->wheelBoot ? ColliderPoint(s, car->wheelBoot->col.get(), true)
                                     : std::nullopt;
    };
    // While the finger is down, from 0.6 to 2.4 seconds, it wavers by 2% of the width to either
    // side, so the hold looks alive without leaving the clamp.
    view.blowtorchOB =
        MakeHint(root, "blowtorchOB", "HOLD THE FLAME ON THE CLAMP", clamp,
                 {Key(0, Shifted(clampTool, 0.15f, -0.1f), false), Key(0.6f, clampTool, true),
                  Key(1.2f, Shifted(clampTool, 0.02f, 0.01f), true),
                  Key(1.8f, Shifted(clampTool, -0.02f, -0.01f), true), Key(2.4f, clampTool, false)},
                 2.8f)
            .root;

    // Slider hack on the phone: tap while the handle is in the green.
    const HintAnchor zone = [](const HintScene& s) -> Point {
        // The phone, its hack controller and the view may each be absent, and then there is no
        // zone to mark.
        game::HackingPhone* phone = ThePhone(s);
        const game::SliderHackController* hack =
            phone ? phone->sliderHackController.get() : nullptr;
        const game::SliderHackView* v = hack ? hack->view.get() : nullptr;
        return v && v->winZone ? UiPointOf(v->winZone.get()) : std::nullopt;
    };
    // The finger taps a little below the zone, by 0.02 of the height, and waits further down so
    // that the green stays visible.
    view.sliderHackOB = MakeHint(root, "sliderHackOB", "TAP WHEN THE LINE IS ON GREEN", zone,
                                 {Key(0, Shifted(zone, 0, -0.08f), false),
                                  Key(0.5f, Shifted(zone, 0, -0.02f), true),
                                  Key(0.75f, Shifted(zone, 0, -0.08f), false)},
                                 1.4f)
                            .root;

    // Power pipes: tap a pipe to turn it, until the power runs through.
    // A piece that turns and has no power yet; the list is kept so that looking allocates nothing.
    auto pieces = std::make_shared<std::vector<game::PowerPipe*>>();
    const HintAnchor pipe = [pieces](const HintScene& s) -> Point {
        if (!s.gm || !s.gm->puzzleBox)
            return std::nullopt;
        auto* pipes = s.gm->puzzleBox->gameObject().GetComponentInChildren<game::PipePuzzle>();
        if (!pipes || !pipes->layout)
            return std::nullopt;
        pieces->clear();
        pipes->layout->GetComponentsInChildren(*pieces);
        for (const game::PowerPipe* piece : *pieces) {
            // The start and end pieces are passed over, as are powered ones. The hint thus moves
            // on as the power spreads, and loses its target when no such piece is left.
            if (!piece->isStartingPipe && !piece->isEndPipe && !piece->isPowered)
                return TransformPoint(s, &piece->transform(), false);
        }
        return std::nullopt;
    };
    // Two taps, at 0.5 and 1.1 seconds, suggest that a pipe can be turned more than once.
    view.pipePuzzleOB =
        MakeHint(root, "pipePuzzleOB", "TAP A PIPE TO TURN IT\nLINK THE POWER", pipe,
                 {Key(0, Shifted(pipe, 0.08f, -0.06f), false), Key(0.5f, pipe, true),
                  Key(0.75f, pipe, false), Key(1.1f, pipe, true), Key(1.35f, pipe, false)},
                 2.0f)
            .root;

    // The gauges, always there.
    {
        // Unlike the hints this object stays active, because its LateUpdate decides when each
        // gauge appears.
        GameObject& gauges = Stretch(root, "Gauges");
        auto& g = gauges.AddComponent<PuzzleGauges>();
        const engine::Sprite* ring =
            Shape(gauges, "ScrewGaugeRing", engine::SpriteShape::Ring, 0.68f);
        GameObject& turned = Ui(gauges, "ScrewGauge", {0, 0}, {170, 170});
        // The same ring twice: a dark one as the track and a bright one over it that fills up as
        // the screw turns.
        Paint(turned, ring, {0.05f, 0.07f, 0.15f, 0.75f});
        engine::Image& fill = Paint(Stretch(turned, "Turned"), ring, kGlow);
        fill.type = engine::Image::Type::Filled;
        fill.fillMethod = engine::Image::FillMethod::Radial360;
        fill.fillOrigin = 2;  // from the top
        fill.SetFillAmount(0);
        g.screwGauge = turned.GetComponent<engine::RectTransform>();
        g.screwFill = &fill;
        turned.SetActive(false);

        GameObject& search = Ui(gauges, "SearchGauge", {0, 0}, {190, 190});
        Paint(search, Rounded(gauges, "SearchGaugePanel", 26), kCaptionPanel);
        const engine::Sprite* bar = Rounded(gauges, "SearchGaugeBar", 6);
        for (int i = 0; i < PuzzleGauges::kBars; ++i) {
            // Bars grow by 18 units and stand 32 apart: the third is 60 high at x 94. Their pivot
            // is at the foot, so they all rise from the same line.
            const float h = 24 + 18.0f * i;
            GameObject& b = Ui(search, "Bar", {0, 0}, {22, h}, {30 + 32.0f * i, 60}, {0.5f, 0});
            // Added from shortest to tallest; ShowSearch lights them by their index in this list.
            g.searchBars.push_back(&Paint(b, bar, kGhost));
        }
        g.searchWord =
            &Label(Ui(search, "Word", {0.5f, 0}, {190, 50}, {0, 30}), "COLD", 40, kWhite);
        g.searchGauge = search.GetComponent<engine::RectTransform>();
        search.SetActive(false);
    }

    // The chip walkthrough: its own four pictures, led by the chip socket's phases.
    GameObject& chipRoot = Stretch(root, "chipReplacementOB");
    view.chipReplacementOB = &chipRoot;
    // Sits on the overlay's root and not on the group, so switching the group off doesn't stop it.
    auto& chipOB = root.AddComponent<game::ChipOBController>();
    auto chipPart = [](int part, bool tool) {
        return HintAnchor([part, tool](const HintScene& s) -> Point {
            const game::ChipReplacement* chip = TheChip(s);
            if (!chip)
                return std::nullopt;
            // 0 is the hatch, 1 the socket, and any other number the place where the new chip is
            // offered.
            switch (part) {
                case 0:
                    return chip->hatchCol ? ColliderPoint(s, chip->hatchCol.get(), tool)
                                          : std::nullopt;
                case 1:
                    return chip->chipPosCol ? ColliderPoint(s, chip->chipPosCol.get(), tool)
                                            : std::nullopt;
                default:
                    // Where the new chip is presented, not where it is: once carried it rides
                    // above the finger, and the gesture would chase it.
                    return chip->chipEntryPos ? TransformPoint(s, chip->chipEntryPos.get(), tool)
                                              : std::nullopt;
            }
        });
    };
    // Where the finger ends a slide of the hatch: as far to the right (open) or left (shut) of
    // where the hatch is now as the slide needs, a little past it.
    auto hatchSlideEnd = [](bool opening) {
        return HintAnchor([opening](const HintScene& s) -> Point {
            const game::ChipReplacement* chip = TheChip(s);
            const float pixels = chip ? HatchSlidePixels(*chip, opening) : -1;
            // A negative distance means the hatch and its stops can't be measured; with no end
            // point, both the trail and the hand's slide disappear.
            if (pixels < 0)
                return std::nullopt;
            // A distance of zero or more proves that the hatch collider exists, so it is used
            // without another check.
            Point at = ColliderPoint(s, chip->hatchCol.get(), false);
            // A tenth more than needed plus 2% of the width: a slide of 200 pixels on a 1080-wide
            // screen ends 241.6 pixels away, past the point where the hatch counts as open or
            // shut.
            if (at)
                at->x += (opening ? 1.0f : -1.0f) * (pixels * 1.1f + s.screen.x * 0.02f);
            return at;
        });
    };
    // Makes the two hatch steps alike: press at 0.3, slide for a second, let go at 1.6. The start
    // follows the hatch's present place, so the trail shortens as the player drags it.
    auto slideHatch = [&](const char* name, const char* text, bool opening) {
        Hint h = MakeHint(
            chipRoot, name, text, chipPart(0, false),
            {Key(0, chipPart(0, false), false), Key(0.3f, chipPart(0, false), true),
             Key(1.3f, hatchSlideEnd(opening), true), Key(1.6f, hatchSlideEnd(opening), false)},
            2.2f);
        h.gesture->trailFrom = chipPart(0, false);
        h.gesture->trailTo = hatchSlideEnd(opening);
        return h.root;
    };
    // The finger moves right to open and left to shut, whichever way the box is seen.
    chipOB.step1 = slideHatch("step1", "DRAG THE HATCH TO THE RIGHT", true);
    // The press is followed by a short lift of 0.12 of the height with the finger still down,
    // which mimes the chip coming out.
    chipOB.step2 =
        MakeHint(chipRoot, "step2", "TAP THE OLD CHIP TO PULL IT OUT", chipPart(1, false),
                 {Key(0, Shifted(chipPart(1, false), 0.08f, -0.06f), false),
                  Key(0.5f, chipPart(1, false), true),
                  Key(0.8f, Shifted(chipPart(1, false), 0, -0.12f), true),
                  Key(1.0f, Shifted(chipPart(1, false), 0, -0.12f), false)},
                 1.6f)
            .root;
    {
        // The chip rides above the finger: the hand goes as far under the socket as the chip
        // shows above it, and a ghost chip shows where the real one will be.
        Hint carry =
            MakeHint(chipRoot, "step3", "DRAG THE BLUE CHIP ONTO THE SOCKET", chipPart(1, false),
                     {Key(0, chipPart(2, false), false), Key(0.3f, chipPart(2, false), true),
                      Key(1.4f, chipPart(1, true), true), Key(1.8f, chipPart(1, true), false)},
                     2.4f);
        // Appears only while the hand is pressing, at the spot HintGesture works out for
        // `carried`.
        GameObject& ghost = Ui(*carry.root, "CarriedChip", {0, 0}, {110, 110});
        Paint(ghost, Builtin(ghost, "step_chip"), {0.3f, 0.75f, 1.0f, 0.7f});
        ghost.SetActive(false);
        carry.gesture->carried = ghost.GetComponent<engine::RectTransform>();
        // The trail shows the chip's path, not the finger's. It starts an eighth (0.125) of the
        // screen above the entry point, where the lifted chip would be, and ends on the socket
        // itself.
        carry.gesture->trailFrom = Shifted(chipPart(2, false), 0, 0.125f);
        carry.gesture->trailTo = chipPart(1, false);
        chipOB.step3 = carry.root;
    }
    chipOB.step4 = slideHatch("step4", "DRAG THE HATCH BACK TO THE LEFT", false);
    // Hidden like the single hints, so the steps stay out of sight until the group is switched on.
    chipRoot.SetActive(false);
    return controller;
}

}  // namespace content
