/*
 * Builds the mission brief's whole UI tree under one object and hands pointers to its live parts
 * to the view components, which are then given to the controller. BuildBriefScreen makes the
 * shared sprites and the blur first, then the panel with its animator, and fills the panel with
 * the client's message, the job card and the VIP offer. Those three and the panel start inactive,
 * each with its own flag. The animation clips find their targets by object name, so "Card" and
 * "TextMsg" must stay the same in the clips and in the tree.
 */
#include "content/screens/BriefScreen.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/models/CarModels.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/Engine.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/MusicManager.h"
#include "game/meta/MissionBriefCarOptionView.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/MissionBriefView.h"
#include "game/meta/VIPView.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The brief's night look: deep blue panels over the blurred street, warm gold for the VIP,
// money green for cash and the go button.
constexpr Color kBlurTint{0.62f, 0.66f, 0.82f, 1};
constexpr Color kBubble{0.96f, 0.95f, 0.9f, 1};
constexpr Color kBubbleText{0.1f, 0.11f, 0.18f, 1};
constexpr Color kPanel{0.07f, 0.09f, 0.17f, 0.94f};
constexpr Color kPanelEdge{0.3f, 0.36f, 0.6f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kMuted{0.66f, 0.7f, 0.84f, 1};
constexpr Color kMoney{0.42f, 0.92f, 0.5f, 1};
constexpr Color kGo{0.12f, 0.5f, 0.24f, 1};  // deep enough for the white caption
constexpr Color kGold{1.0f, 0.78f, 0.25f, 1};
constexpr Color kEasy{0.3f, 0.78f, 0.42f, 1};
constexpr Color kMedium{0.98f, 0.66f, 0.2f, 1};
constexpr Color kHard{0.92f, 0.28f, 0.28f, 1};
constexpr Color kAvatar{0.2f, 0.24f, 0.4f, 1};

// The card rests this far above the bottom edge; "ShowCars" brings it up from below the screen.
constexpr float kCardY = 120;
// The card is 700 high and hangs from its bottom edge, so at -900 its top is still 200 units below
// the screen.
constexpr float kCardHiddenY = -900;
// Measured down from the top of the screen, as the bubble's parts are anchored to the top left
// corner.
constexpr float kBubbleY = -330;

// With both anchors on one point, sizeDelta is the plain width and height, and position runs from
// that point to the pivot, y upwards. Anchor and pivot {1, 1} with position {-50, -70} put the top
// right corner 50 units in and 70 down from the parent's.
GameObject& Ui(GameObject& parent, const char* name, Vector2 anchor, Vector2 size,
               Vector2 position = {0, 0}, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return go;
}

// Follows the parent's size with an even margin. The two offsets need opposite signs: an inset of
// 8 makes the child 16 units narrower and lower than its parent.
GameObject& Stretch(GameObject& parent, const char* name, float inset = 0) {
    GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.StretchToParent();
    rt.SetOffsetMin({inset, inset});
    rt.SetOffsetMax({-inset, -inset});
    return go;
}

// The object serves just to reach the UI's sprite collection. The pointer returned is to the
// sprite Add gives back, not to the local one, which ends with this call.
const engine::Sprite* Rounded(GameObject& go, const char* name, float radius) {
    engine::Sprite s;
    s.name = name;
    s.shape = engine::SpriteShape::RoundedRect;
    s.cornerRadius = radius;
    return &go.scene().engine().ui.sprites.Add(s);
}

// Touches pass through unless asked for, so decoration doesn't block a button that lies under it.
engine::Image& Paint(GameObject& go, const engine::Sprite* sprite, Color color,
                     bool catches = false) {
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = catches;
    return image;
}

// Text takes no touches, so a press on a button's caption reaches the button's own image behind
// it.
engine::Text& Label(GameObject& go, const std::string& text, float size, Color color,
                    engine::FontStyle style = engine::FontStyle::Normal,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto& label = go.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.fontStyle = style;
    label.alignment = alignment;
    label.raycastTarget = false;
    return label;
}

// The image has to catch touches, as the caption doesn't. Position is that of the button's middle:
// y = 110 with a height of 140 covers 40 to 180 above the parent's bottom edge.
engine::Button& MakeButton(GameObject& parent, const char* name, Vector2 anchor, Vector2 size,
                           Vector2 position, const engine::Sprite* sprite, Color color,
                           const std::string& caption, float fontSize, Color captionColor) {
    GameObject& go = Ui(parent, name, anchor, size, position);
    Paint(go, sprite, color, true);
    auto& button = go.AddComponent<engine::Button>();
    Label(Stretch(go, "Caption", 8), caption, fontSize, captionColor, engine::FontStyle::Bold);
    return button;
}

// The pivot is the middle of the left edge, so a badge moved to a new position keeps its left side
// on that x whatever its width.
GameObject& Badge(GameObject& parent, const char* name, const engine::Sprite* pill,
                  const char* caption, Color color) {
    GameObject& badge = Ui(parent, name, {0, 1}, {250, 72}, {250, -150}, {0, 0.5f});
    Paint(badge, pill, color);
    Label(Stretch(badge, "Caption"), caption, 38, kWhite, engine::FontStyle::Bold);
    return badge;
}

// The triggers and states the brief's animator runs on. Track names are looked up from the object
// that holds the animator, so the card and the message must be its children.
engine::AnimatorControllerPtr BriefAnimations() {
    auto show = std::make_shared<engine::AnimationClip>("BriefShowCars", 0.45f);
    show->AddPositionTrack("Card",
                           {{0, Vector3(0, kCardHiddenY, 0)}, {0.45f, Vector3(0, kCardY, 0)}},
                           engine::KeyInterpolation::Smooth);
    // Starts from the keys the show clip ends on, so the card doesn't jump when it was fully up.
    // The message has shrunk away by 0.35 seconds, before the card is out of sight at 0.6.
    auto close = std::make_shared<engine::AnimationClip>("BriefClose", 0.6f);
    close->AddPositionTrack("Card",
                            {{0, Vector3(0, kCardY, 0)}, {0.6f, Vector3(0, kCardHiddenY, 0)}},
                            engine::KeyInterpolation::Smooth);
    close->AddScaleTrack("TextMsg", {{0, Vector3(1, 1, 1)}, {0.35f, Vector3(0, 0, 1)}},
                         engine::KeyInterpolation::Smooth);

    auto c = std::make_shared<engine::AnimatorController>("MissionBrief");
    c->AddTrigger("ShowCars");
    c->AddTrigger("Close");
    // Has no clip, so the card stays where BuildCard put it until "ShowCars" is triggered.
    c->AddState({"Waiting", 1.0f});
    c->AddState({"ShowCars", 0, 1, false, true, show});
    c->AddState({"Close", 0, 1, false, false, close});
    c->AddTransition("Waiting", "ShowCars", {{engine::AnimatorCondition::Trigger("ShowCars")}});
    // Reachable from any state, so the brief can be closed even if the cards were never shown.
    c->AddAnyStateTransition("Close", {{engine::AnimatorCondition::Trigger("Close")}});
    return c;
}

// Everything here is placed from the top left corner, with kBubbleY as the common height, so the
// group moves as one when that constant changes.
void BuildBubble(GameObject& bg, game::MissionBriefView& view, const engine::Sprite* round) {
    GameObject& msg = Stretch(bg, "TextMsg");
    msg.SetActive(false);
    view.textMsgObj = &msg;

    // The picture's top is at -300 and its bottom at -450, which leaves 20 units above the name at
    // -470.
    GameObject& avatar = Ui(msg, "Client", {0, 1}, {150, 150}, {70, kBubbleY + 30}, {0, 1});
    Paint(avatar, msg.scene().engine().ui.sprites.Find("circle"), kAvatar);
    Label(Stretch(avatar, "Initial"), "?", 84, kGold, engine::FontStyle::Bold);
    Label(Ui(msg, "ClientName", {0, 1}, {300, 50}, {70, kBubbleY - 140}, {0, 1}), "CLIENT", 32,
          kMuted, engine::FontStyle::Bold, engine::TextAnchor::UpperLeft);

    // The guide is what a layout would size; the painted bubble follows it every frame.
    GameObject& guide = Ui(msg, "MessageBgGuide", {0, 1}, {760, 200}, {250, kBubbleY}, {0, 1});
    view.messageBgGuide = guide.GetComponent<engine::RectTransform>();
    // Starts with the same rectangle as the guide, so the two agree before the view first runs.
    GameObject& bubble = Ui(msg, "MessageBg", {0, 1}, {760, 200}, {250, kBubbleY}, {0, 1});
    Paint(bubble, round, kBubble);
    view.messageBg = bubble.GetComponent<engine::RectTransform>();
    // A square turned by 45 degrees shows as a point. Half its diagonal is about 42 units, so with
    // its middle 22 left of the bubble the tip stands out about 64, and the opposite corner merges
    // into the bubble's colour.
    GameObject& tail = Ui(bubble, "Tail", {0, 1}, {60, 60}, {-22, -55});
    Paint(tail, nullptr, kBubble);
    tail.transform().SetLocalEulerAngles({0, 0, 45});
    // The margin is read from the view's own field, so the text is inset by the same padding the
    // view holds.
    GameObject& text = Stretch(bubble, "MessageText", view.messagePadding);
    view.messageText = &Label(text, "", 50, kBubbleText, engine::FontStyle::Normal,
                              engine::TextAnchor::MiddleLeft);
}

// The car drawing's glass and wheels (its body takes the car's paint).
constexpr Color kCarGlassIcon{0.1f, 0.13f, 0.22f, 1};
constexpr Color kTyreIcon{0.05f, 0.05f, 0.06f, 1};
constexpr Color kRimIcon{0.7f, 0.72f, 0.76f, 1};
// The pale edge round the whole drawing, in canvas units.
constexpr Color kCarRim{0.84f, 0.87f, 0.94f, 1};
constexpr float kCarRimWidth = 5;

// Where a side profile (points as (z, y)) is crossed by the vertical line at z: its lowest and
// highest y there, or nothing when the line misses it.
std::optional<engine::Vector2> SpanAt(std::span<const Vector2> outline, float z) {
    // Starts with low above high, which still holds at the end if no edge was crossed; an empty
    // outline ends that way too.
    float low = 1e9f, high = -1e9f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // The modulo joins the last point to the first, so outlines needn't repeat their starting
        // point.
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // Vertical edges are skipped, since the division below would be by zero; their end points
        // are covered by the edges that meet them.
        if ((z < std::min(a.x, b.x)) || (z > std::max(a.x, b.x)) || a.x == b.x)
            continue;
        // Straight interpolation along the edge: from (0, 1) to (2, 2), z = 0.5 gives 1 + 1 * 0.5
        // / 2 = 1.25.
        const float y = a.y + (b.y - a.y) * (z - a.x) / (b.x - a.x);
        low = std::min(low, y);
        high = std::max(high, y);
    }
    // A line that just touches a point gives low equal to high, which counts as a hit of no
    // height.
    if (high < low)
        return std::nullopt;
    return Vector2(low, high);
}

// A side view of a car model drawn from its shape: the body and the cabin as narrow columns of
// paint following their outlines, the windows dark within the cabin, the wheels on their axles.
// Hidden until the brief shows that car; the paint is tinted with the car's colour then.
game::MissionBriefCarOptionView::CarDrawing DrawCar(GameObject& card, const CarModelSpec& model) {
    game::MissionBriefCarOptionView::CarDrawing drawing;
    drawing.templateName = model.name;
    drawing.paints.assign(model.paints.begin(), model.paints.end());
    // The rectangle is the same as that of "CarIcon" in BuildCard, so a drawing takes the icon's
    // place exactly.
    GameObject& root = Ui(card, (std::string("CarDrawing.") + model.name).c_str(), {1, 1},
                          {300, 170}, {-50, -70}, {1, 1});
    drawing.root = &root;
    // The cabin's highest point stands for the height of the whole car; the body outline isn't
    // measured.
    float top = 0;
    for (const Vector2& p : model.cabin)
        top = std::max(top, p.y);
    // Metres to canvas units, the car facing right, standing on the rectangle's bottom.
    const float scale = std::min(290 / model.length, 165 / top);
    // The tighter of the two limits wins, which keeps the proportions. A car 4.5 long and 1.4 high
    // gets min(64.4, 117.9) = 64.4 units a metre, so it is 290 wide and about 90 high. Ground
    // level, y = 0, lands at -85, the bottom of the 170 high rectangle.
    const auto at = [&](float z, float y) {
        return Vector2(z * scale, y * scale - 85);  // from the middle, the car facing right
    };
    const engine::Sprite* rect = card.scene().engine().ui.sprites.Find("rect");
    const engine::Sprite* circle = card.scene().engine().ui.sprites.Find("circle");
    const auto column = [&](float z, float width, float low, float high, Color color) {
        // The extra unit of width makes neighbouring columns overlap, so no thin gaps show between
        // them.
        GameObject& go = Ui(root, "Piece", {0.5f, 0.5f}, {width * scale + 1, (high - low) * scale},
                            at(z, (low + high) * 0.5f), {0.5f, 0.5f});
        return &Paint(go, rect, color);
    };
    constexpr int kColumns = 26;
    const float step = model.length / kColumns;
    const std::vector<Vector2>& body = model.bodyOutline;
    // First a pale rim round the whole shape: a navy or black car keeps its outline on the dark
    // card, and a pale car merges with it and stands out by itself.
    const float rim = kCarRimWidth / scale;
    // The pieces are layered in the order they are made: rim, paint and glass, then wheels. Moving
    // this loop after the paint would cover the car with the pale colour.
    for (int i = 0; i < kColumns; ++i) {
        // The middle of the column. A length of 5.2 gives steps of 0.2, from -2.5 for the first
        // column to 2.5 for the last, so the outline's very ends aren't sampled.
        const float z = -model.length * 0.5f + step * (static_cast<float>(i) + 0.5f);
        // Body and cabin are measured apart, because many columns cross just the body. The rim is
        // in metres here, so after scaling it comes to kCarRimWidth for a car of any size.
        for (const auto& span : {SpanAt(body, z), SpanAt(model.cabin, z)}) {
            if (span)
                drawing.rimParts.push_back(
                    column(z, step + 2 * rim, span->x - rim, span->y + rim, kCarRim));
        }
    }
    for (float axle : {model.frontAxle, model.rearAxle}) {
        const float d = (model.wheelRadius * 2 + 2 * rim) * scale;
        drawing.rimParts.push_back(&Paint(
            Ui(root, "TyreRim", {0.5f, 0.5f}, {d, d}, at(axle, model.wheelRadius), {0.5f, 0.5f}),
            circle, kCarRim));
    }
    // Painted white, which a later tint turns into the pure paint colour. The images are collected
    // in paintParts so the tint can reach them.
    for (int i = 0; i < kColumns; ++i) {
        const float z = -model.length * 0.5f + step * (static_cast<float>(i) + 0.5f);
        if (const auto span = SpanAt(body, z))
            drawing.paintParts.push_back(column(z, step, span->x, span->y, {1, 1, 1, 1}));
        // Glass runs from 0.03 above the cabin's lower line to 0.045 below the roof: a span of 0.9
        // to 1.4 gives 0.93 to 1.355. The 0.1 minimum keeps its height positive where the cabin
        // tapers off. Glass isn't added to paintParts, so it keeps its dark colour.
        if (const auto cabin = SpanAt(model.cabin, z)) {
            // Reaches 0.02 down into the body, so no slit shows where the two outlines meet.
            drawing.paintParts.push_back(column(z, step, cabin->x - 0.02f, cabin->y, {1, 1, 1, 1}));
            // The glass: inside the cabin, under the roof.
            if (cabin->y - cabin->x > 0.1f)
                column(z, step, cabin->x + 0.03f, cabin->y - 0.045f, kCarGlassIcon);
        }
    }
    // Centred one wheel radius above the ground line, so the tyres stand on it. Like the glass,
    // the wheels stay out of the lists and keep their own colours.
    for (float axle : {model.frontAxle, model.rearAxle}) {
        const float d = model.wheelRadius * 2 * scale;
        Paint(Ui(root, "Tyre", {0.5f, 0.5f}, {d, d}, at(axle, model.wheelRadius), {0.5f, 0.5f}),
              circle, kTyreIcon);
        Paint(Ui(root, "Rim", {0.5f, 0.5f}, {d * 0.55f, d * 0.55f}, at(axle, model.wheelRadius),
                 {0.5f, 0.5f}),
              circle, kRimIcon);
    }
    root.SetActive(false);
    return drawing;
}

// Heading, name and badges are placed from the card's top, reward and button from its bottom, so a
// change of the card's height moves the two groups apart or together. It starts at the height
// where the show clip begins.
void BuildCard(GameObject& bg, game::MissionBriefView& view, const engine::Sprite* panel,
               const engine::Sprite* pill) {
    GameObject& cardObj = Ui(bg, "Card", {0.5f, 0}, {960, 700}, {0, kCardHiddenY}, {0.5f, 0});
    cardObj.SetActive(false);
    Paint(cardObj, panel, kPanel, true);
    auto& card = cardObj.AddComponent<game::MissionBriefCarOptionView>();
    view.car = &card;
    GameObject& edge = Ui(cardObj, "Edge", {0.5f, 1}, {840, 6}, {0, -10}, {0.5f, 1});
    Paint(edge, pill, kPanelEdge);

    Label(Ui(cardObj, "Title", {0, 1}, {600, 60}, {60, -50}, {0, 1}), "THE JOB", 36, kMuted,
          engine::FontStyle::Bold, engine::TextAnchor::UpperLeft);
    card.carName = &Label(Ui(cardObj, "CarName", {0, 1}, {560, 90}, {60, -95}, {0, 1}), "", 76,
                          kWhite, engine::FontStyle::Bold, engine::TextAnchor::UpperLeft);
    card.easy = &Badge(cardObj, "Easy", pill, "EASY", kEasy);
    card.medium = &Badge(cardObj, "Medium", pill, "MEDIUM", kMedium);
    card.hard = &Badge(cardObj, "Hard", pill, "HARD", kHard);
    // All three lie on one spot, so just one may be active at a time. Their middle is 235 below
    // the card's top, which puts the upper edge at 199, clear of the name that ends at 185.
    for (auto* b : {&card.easy, &card.medium, &card.hard})
        (*b)->GetComponent<engine::RectTransform>()->SetAnchoredPosition({60, -235});
    card.special = &Badge(cardObj, "Special", pill, "SPECIAL", kGold);
    card.special->SetActive(false);

    GameObject& icon = Ui(cardObj, "CarIcon", {1, 1}, {300, 170}, {-50, -70}, {1, 1});
    card.carIcon = &Paint(icon, cardObj.scene().engine().ui.sprites.Find("car"), kGold);
    // Builds one hidden drawing for each model up front, so showing a car later is a matter of
    // switching and tinting.
    for (const CarModelSpec& model : CarModelSpecs())
        card.carDrawings.push_back(DrawCar(cardObj, model));

    Label(Ui(cardObj, "RewardLabel", {0, 0}, {400, 50}, {60, 310}, {0, 0}), "REWARD", 34, kMuted,
          engine::FontStyle::Bold, engine::TextAnchor::LowerLeft);
    // Coin and amount share a middle line: 217 + 38 and 205 + 50 both come to 255.
    Paint(Ui(cardObj, "Coin", {0, 0}, {76, 76}, {60, 217}, {0, 0}),
          cardObj.scene().engine().ui.sprites.Find("coin"), kGold);
    card.carPrice = &Label(Ui(cardObj, "CarPrice", {0, 0}, {400, 100}, {150, 205}, {0, 0}), "", 88,
                           kMoney, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft);

    card.takeCar = &MakeButton(cardObj, "TakeCar", {0.5f, 0}, {840, 140}, {0, 110}, panel, kGo,
                               "TAKE THE JOB", 60, kWhite);
}

// The view component is handed back through the reference, while the panel itself stays hidden
// until it is switched on.
void BuildVIP(GameObject& bg, game::VIPView*& out, const engine::Sprite* panel,
              const engine::Sprite* pill) {
    GameObject& root = Ui(bg, "VIP", {0.5f, 0.5f}, {940, 1120}, {0, -80});
    root.SetActive(false);
    Paint(root, panel, kPanel, true);
    auto& vip = root.AddComponent<game::VIPView>();
    out = &vip;
    // Hung by its top edge 48 units above the panel, half its own height, so it straddles the
    // panel's upper border.
    GameObject& ribbon = Ui(root, "Ribbon", {0.5f, 1}, {520, 96}, {0, 48}, {0.5f, 1});
    Paint(ribbon, pill, kGold);
    Label(Stretch(ribbon, "Caption"), "VIP CLIENT", 52, kPanel, engine::FontStyle::Bold);
    Label(Ui(root, "Pitch", {0.5f, 1}, {820, 180}, {0, -90}, {0.5f, 1}),
          "A big shot wants something special. Pays big, asks no questions.", 42, kWhite);
    // A faint glow at 18 percent opacity, made before the car picture with the same middle so that
    // it lies behind it.
    Paint(Ui(root, "Star", {0.5f, 0.5f}, {380, 380}, {0, 120}),
          root.scene().engine().ui.sprites.Find("star"), {1, 0.78f, 0.25f, 0.18f});
    vip.carImg = &Paint(Ui(root, "CarImg", {0.5f, 0.5f}, {520, 290}, {0, 120}),
                        root.scene().engine().ui.sprites.Find("car"), kGold);
    Label(Ui(root, "RewardLabel", {0.5f, 0.5f}, {400, 44}, {0, -70}), "REWARD", 34, kMuted,
          engine::FontStyle::Bold);
    vip.cashTxt = &Label(Ui(root, "Cash", {0.5f, 0.5f}, {700, 110}, {0, -165}), "+0", 104, kMoney,
                         engine::FontStyle::Bold);
    vip.takeJobBtn = &MakeButton(root, "TakeJob", {0.5f, 0}, {800, 150}, {0, 230}, panel, kGold,
                                 "WATCH VIDEO & TAKE IT", 50, kPanel);
    // The two buttons nearly touch: this one covers 40 to 140 above the panel's bottom, the one
    // above it 155 to 305.
    vip.noThanksBtn = &MakeButton(root, "NoThanks", {0.5f, 0}, {500, 100}, {0, 90}, pill,
                                  {1, 1, 1, 0.08f}, "No thanks", 44, kMuted);
    // Ties the back key to declining, not to the button that accepts the offer.
    vip.noThanksBtn->backKey = true;
}

}  // namespace

// The controller keeps the addresses of the music manager and the car details, so both must
// outlive it.
void BuildBriefScreen(engine::GameObject& ui, game::MissionBriefController& controller,
                      game::MusicManager& music,
                      const std::map<std::string, game::CarDetails, std::less<>>& carDetails) {
    engine::Scene& scene = ui.scene();
    const engine::Sprite* panel = Rounded(ui, "brief_panel", 48);
    const engine::Sprite* bubble = Rounded(ui, "brief_bubble", 56);
    const engine::Sprite* pill = Rounded(ui, "brief_pill", 36);

    GameObject& viewObj = Stretch(ui, "MissionBrief");
    auto& view = viewObj.AddComponent<game::MissionBriefView>();

    // The blur stays outside the panel so the street sharpens again after the panel hides.
    auto& blur = Paint(Stretch(viewObj, "Blur"), nullptr, kBlurTint);
    // A material of its own, so changing the blur strength here touches no other image. It starts
    // at 0, and the property name comes from the view, so both sides use the same one.
    blur.material = std::make_shared<engine::Material>("BriefBlur");
    blur.material->uiShader = engine::UiShader::BlurBehind;
    blur.material->SetFloat(game::MissionBriefView::kBlurProperty, 0);
    view.blurImage = &blur;

    GameObject& bg = Stretch(viewObj, "Bg");
    // Switching this on brings up the header alone; message, card and VIP offer wait for their own
    // flags.
    bg.SetActive(false);
    view.bg = &bg;
    // Clear, but it keeps touches off the street while the brief is up.
    Paint(bg, nullptr, {0, 0, 0, 0.001f}, true);
    // The animator sits on this object because the clips' targets are its direct children.
    view.anim = &bg.AddComponent<engine::Animator>(BriefAnimations());
    Label(Ui(bg, "Header", {0.5f, 1}, {900, 80}, {0, -190}, {0.5f, 1}), "INCOMING JOB", 44, kGold,
          engine::FontStyle::Bold);

    BuildBubble(bg, view, bubble);
    BuildCard(bg, view, panel, pill);
    // Null until BuildVIP fills it in, so the controller has to be wired after that call.
    game::VIPView* vip = nullptr;
    BuildVIP(bg, vip, panel, pill);

    // Hangs beside the panel, not inside it, so it can be shown or hidden independently.
    GameObject& ab = Ui(viewObj, "ABValues", {0, 0}, {600, 300}, {20, 20}, {0, 0});
    view.abValues =
        &Label(ab, "", 24, kMuted, engine::FontStyle::Normal, engine::TextAnchor::LowerLeft);
    ab.SetActive(false);

    controller.view = &view;
    controller.vipView = vip;
    controller.musicManager = &music;
    controller.carDetails = &carDetails;
    (void)scene;
}

}  // namespace content
