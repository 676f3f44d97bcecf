/*
 * Builds the screens that follow a theft: the rev gauge, the cash card with its coin burst, the
 * progress panel and the unlock toast. BuildLevelCompleteScreen puts them under one root in
 * back-to-front order, and each builder leaves its own part switched off. The three panels report
 * their changeable parts through the shared view, while the toast has a view of its own that goes
 * straight to the controller. The clips are made by the functions at the top and reach children by
 * name, so the coins' names and count must agree between CoinBurst and BuildCashPanel.
 */
#include "content/screens/LevelCompleteScreen.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/screens/ScreenKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/meta/AnimationEventSender.h"
#include "game/meta/LevelCompleteController.h"
#include "game/meta/LevelCompleteView.h"
#include "game/meta/UnlockToastView.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using namespace screenkit;

// The gauge sits on an opaque face so the cover over the dial's lower half cannot be seen.
constexpr Color kFace{0.07f, 0.09f, 0.17f, 1};
// Used for the launch zone on the dial, over the unlit trail.
constexpr Color kGreenZone{0.25f, 0.9f, 0.4f, 1};
constexpr Color kQuiet{1, 1, 1, 0.08f};

// The dial's diameter. The needle's length and the cover's width are worked out from it, so they
// follow a change here.
constexpr float kDial = 480;
constexpr float kDialY = 300;  // the dial's centre above the face's bottom
// A float because CoinBurst divides by it to spread the coins; the loops cast it to int. Both the
// tracks and the coin objects are counted from it, so they stay matched.
constexpr float kCoinCount = 10;
constexpr float kBurstSeconds = 0.7f;

// Hands the shape over to the engine's registry and returns a pointer to the stored sprite;
// ownership stays there.
const engine::Sprite* AddSprite(GameObject& any, engine::Sprite sprite) {
    return &any.scene().engine().ui.sprites.Add(std::move(sprite));
}

// Paints an image that shows only a slice of a full circle. The amount is a share of 360 degrees,
// not of the dial's visible half: 0.5 is a half circle and 0.1 is 36 degrees. Origin 1 starts the
// slice at the right.
engine::Image& Radial(GameObject& go, const engine::Sprite* sprite, Color color, int origin,
                      bool clockwise, float amount) {
    engine::Image& image = Paint(go, sprite, color);
    image.type = engine::Image::Type::Filled;
    image.fillMethod = engine::Image::FillMethod::Radial360;
    image.fillOrigin = origin;
    image.fillClockwise = clockwise;
    image.SetFillAmount(amount);
    return image;
}

// The green zone's flash: a quick swell when the revs reach it.
engine::AnimatorControllerPtr FlashAnimations() {
    auto flash = std::make_shared<engine::AnimationClip>("Flash", 0.3f);
    // Starts and ends at normal size, so swells that follow one another join without a jump.
    flash->AddScaleTrack("", {{0, Vector3(1)}, {0.12f, Vector3(1.12f)}, {0.3f, Vector3(1)}},
                         engine::KeyInterpolation::Smooth);
    auto c = std::make_shared<engine::AnimatorController>("GreenZone");
    c->AddTrigger("Flash");
    // Has no clip, so nothing is animated while the revs are outside the zone.
    c->AddState({"Idle", 1.0f});
    c->AddState({"Flash", 0, 1, false, true, flash});
    // The getaway fires the trigger every frame in the zone: each swell plays out, then the next.
    c->AddAnyStateTransition("Flash", {{engine::AnimatorCondition::Trigger("Flash")}});
    c->AddTransition("Flash", "Idle", {{}, true, 1.0f});
    return c;
}

// The cash card pops in when shown; "Exit" shrinks it away and then tells the bus it closed.
engine::AnimatorControllerPtr CashCardAnimations() {
    auto enter = std::make_shared<engine::AnimationClip>("Enter", 0.35f);
    enter->AddScaleTrack("", {{0, Vector3(0.6f)}, {0.22f, Vector3(1.05f)}, {0.35f, Vector3(1)}},
                         engine::KeyInterpolation::Smooth);
    auto idle = std::make_shared<engine::AnimationClip>("Idle", 1.0f);
    // A single key keeps the card at full size between the entrance and the exit.
    idle->AddScaleTrack("", {{0, Vector3(1)}});
    auto exit = std::make_shared<engine::AnimationClip>("Exit", 0.45f);
    exit->AddScaleTrack("", {{0, Vector3(1)}, {0.12f, Vector3(1.06f)}, {0.45f, Vector3(0)}},
                        engine::KeyInterpolation::Smooth);

    auto c = std::make_shared<engine::AnimatorController>("CashCard");
    c->AddTrigger("Exit");
    c->AddState({"Enter", 0, 1, false, true, enter});
    c->AddState({"Idle", 0, 1, true, true, idle});
    // The event time equals the clip's length, so CashViewClose is sent when the card has shrunk
    // to nothing. If the Exit clip is made longer or shorter, move the event with it.
    c->AddState({"Exit", 0, 1, false, true, exit, {{0.45f, "CashViewClose"}}});
    c->AddTransition("Enter", "Idle", {{}, true, 1.0f});
    // Leaves from any state, so the card can also be dismissed while it is still popping in.
    c->AddAnyStateTransition("Exit", {{engine::AnimatorCondition::Trigger("Exit")}});
    return c;
}

// Coins spring out of the reward to the card's right, climb the screen's right edge and drop
// into the balance in the top bar: never across the card's title and car name.
engine::AnimatorControllerPtr CoinBurst() {
    auto burst = std::make_shared<engine::AnimationClip>("Burst", kBurstSeconds);
    for (int i = 0; i < static_cast<int>(kCoinCount); ++i) {
        // Turns the index into an even spread: coin 0 gets -1, coin 9 gets 1 and coin 4 about
        // -0.11. It fans the coins out on the way and brings them closer together at the end.
        const float spread = (static_cast<float>(i) / (kCoinCount - 1) - 0.5f) * 2;  // -1..1
        // Starts the coins in four waves at 0, 0.03, 0.06 and 0.09 s. The last wave reaches its
        // outer point at 0.29 s, still before the shared key at 0.48 s, so the key times stay in
        // rising order.
        const float start = 0.03f * static_cast<float>(i % 4);
        // Must match the names BuildCashPanel gives the coins, which are direct children of the
        // animated object.
        const std::string path = "Coin" + std::to_string(i);
        // Positions are relative to the burst's own object. Coin 0 goes out to (340, -170) and
        // coin 9 to (460, 90).
        const Vector3 out{400 + spread * 60, -40 + spread * 130, 0};
        const Vector3 edge{495 - spread * 10, 640 + spread * 60, 0};  // past the card's edge
        const Vector3 top{290 + spread * 30, 1105, 0};                // the balance in the top bar
        // The coin waits at the origin until its wave starts. The extra 0.01 keeps the second key
        // apart from the first when start is 0.
        burst->AddPositionTrack(path,
                                {{0, Vector3(0)},
                                 {start + 0.01f, Vector3(0)},
                                 {start + 0.2f, out},
                                 {0.48f, edge},
                                 {kBurstSeconds, top}},
                                engine::KeyInterpolation::Smooth);
        // Scale 0 hides a waiting coin; it grows as it springs out and shrinks again on the way to
        // the balance.
        burst->AddScaleTrack(path, {{0, Vector3(0)},
                                    {start + 0.01f, Vector3(0.4f)},
                                    {start + 0.2f, Vector3(1.0f)},
                                    {0.48f, Vector3(0.8f)},
                                    {kBurstSeconds, Vector3(0.3f)}});
    }
    auto c = std::make_shared<engine::AnimatorController>("CoinBurst");
    c->AddState({"Burst", 0, 1, false, true, burst});
    return c;
}

// Draws a half dial by laying a cover over the lower half of a full one. The view gets the needle,
// the trail's fill and the hint text to move, and the green zone's animator to flash.
void BuildRevGauge(GameObject& root, game::LevelCompleteView& view) {
    const engine::Sprite* face = Rounded(root, "lc_face", 56);
    engine::Sprite ringShape{"lc_ring", engine::SpriteShape::Ring};
    // The hole takes 0.72 of the ring's radius, so on a dial of radius 240 the band is about 67
    // wide.
    ringShape.innerRatio = 0.72f;
    const engine::Sprite* ring = AddSprite(root, ringShape);
    const engine::Sprite* circle = Builtin(root, "circle");

    GameObject& bg = Ui(root, "RevGauge", {0.5f, 0}, {760, 590}, {0, 150}, {0.5f, 0});
    Paint(bg, face, kFace);
    view.view0Data.bg = &bg;

    // The dial's centre sits low on the face; its lower half hides under the cover.
    GameObject& dial = Ui(bg, "Dial", {0.5f, 0}, {kDial, kDial}, {0, kDialY}, {0.5f, 0.5f});
    view.view0Data.trail = &Paint(Stretch(dial, "Trail"), ring, kOff);
    // Fills from the right clockwise: the hidden lower half first, then from the left over the
    // top behind the needle.
    view.view0Data.trailMask = &Radial(Stretch(dial, "TrailMask"), ring, kGold, 1, true, 0.5f);
    // The launch zone at the top of the range (the last fifth of the sweep).
    GameObject& zone = Stretch(dial, "GreenZone");
    // Counter-clockwise from the right, 0.1 of the circle covers the last 36 of the 180 visible
    // degrees. The trail runs the other way round: at 0.5 it fills only the hidden half, at 0.9 it
    // meets this zone and at 1 it has covered it.
    Radial(zone, ring, kGreenZone, 1, false, 0.1f);
    view.greenObject = &zone.AddComponent<engine::Animator>(FlashAnimations());

    // Reaches from the face's bottom up to the dial's centre and is 8 wider than the dial, so no
    // edge of the ring shows. It must be made after the dial to draw over it, and share the face's
    // colour to stay unseen.
    GameObject& cover = Ui(bg, "Cover", {0.5f, 0}, {kDial + 8, kDialY}, {0, 0}, {0.5f, 0});
    Paint(cover, nullptr, kFace);

    // The pivot is the needle's right end, placed at the dial's centre, so it turns about the hub.
    // Unrotated it points left, where the visible sweep begins; its length of 216 stops 24 short
    // of the rim.
    GameObject& needle = Ui(dial, "Needle", {0.5f, 0.5f}, {kDial / 2 - 24, 18}, {0, 0}, {1, 0.5f});
    view.view0Data.needle = &Paint(needle, Rounded(root, "lc_needle", 9), kWhite);
    Paint(Ui(dial, "Hub", {0.5f, 0.5f}, {64, 64}), circle, kWhite);
    Paint(Ui(dial, "HubDot", {0.5f, 0.5f}, {26, 26}), circle, kAlarm);

    Label(Ui(bg, "Rpm", {0.5f, 0}, {400, 50}, {0, kDialY - 80}, {0.5f, 0}), "REVS", 36, kMuted);
    view.view0Data.obText = &Label(Ui(bg, "Hint", {0.5f, 0}, {700, 100}, {0, 70}, {0.5f, 0}),
                                   "HOLD TO REV!", 64, kWhite);
    bg.SetActive(false);
}

// Lays out the reward card and the coin burst beside it. Texts left empty here are filled through
// the pointers in view1Data. The play arrow is passed in because the progress panel uses the same
// one.
void BuildCashPanel(GameObject& root, game::LevelCompleteView& view, const engine::Sprite* play) {
    const engine::Sprite* panel = Rounded(root, "menu_panel", 48);
    const engine::Sprite* tile = Rounded(root, "menu_tile", 36);
    const engine::Sprite* pill = Rounded(root, "menu_pill", 50);
    game::LevelCompleteView::View1Data& v1 = view.view1Data;

    GameObject& bg = Stretch(root, "CashPanel");
    v1.bg = &bg;
    // Low and compact, so the getaway stays in sight between the top bar and the card.
    GameObject& card = Ui(bg, "Card", {0.5f, 0.5f}, {920, 960}, {0, -270});
    Paint(card, panel, kPanel, true);
    // On the card and not on the panel, so the entrance and exit scale the card alone and leave
    // the coins untouched.
    v1.anim = &card.AddComponent<engine::Animator>(CashCardAnimations());
    // Sits beside the animator whose Exit state raises CashViewClose.
    card.AddComponent<game::AnimationEventSender>();
    Paint(Ui(card, "Edge", {0.5f, 1}, {800, 6}, {0, -10}, {0.5f, 1}), pill, kGold);

    Label(Ui(card, "Title", {0.5f, 1}, {800, 70}, {0, -50}, {0.5f, 1}), "CAR STOLEN!", 52, kGold);
    v1.cardName =
        &Label(Ui(card, "CarName", {0.5f, 1}, {820, 110}, {0, -120}, {0.5f, 1}), "", 88, kWhite);
    v1.timeLeft =
        &Label(Ui(card, "TimeLeft", {0.5f, 1}, {800, 60}, {0, -235}, {0.5f, 1}), "", 46, kMuted);

    // The rows are placed by hand from the card's top: this tile covers 320 to 550 and the balance
    // 565 to 629. The upper button then starts at 640, so a taller row needs the ones below it
    // moved.
    GameObject& rewardTile = Ui(card, "RewardTile", {0.5f, 1}, {800, 230}, {0, -320}, {0.5f, 1});
    Paint(rewardTile, tile, kTile);
    Label(Ui(rewardTile, "Caption", {0.5f, 1}, {700, 50}, {0, -22}, {0.5f, 1}), "REWARD", 46,
          kMuted);
    Paint(Ui(rewardTile, "CashIcon", {0.5f, 0}, {110, 110}, {-230, 36}, {0.5f, 0}),
          Builtin(root, "coin"), kGold);
    v1.reward = &Label(Ui(rewardTile, "Reward", {0.5f, 0}, {500, 130}, {70, 26}, {0.5f, 0}), "",
                       112, kGold);

    GameObject& balance = Ui(card, "Balance", {0.5f, 1}, {800, 64}, {0, -565}, {0.5f, 1});
    Label(Ui(balance, "Caption", {0, 0.5f}, {360, 64}, {20, 0}, {0, 0.5f}), "BALANCE", 46, kMuted,
          engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft);
    v1.currentMoney = &Label(Ui(balance, "Value", {1, 0.5f}, {440, 64}, {-20, 0}, {1, 0.5f}), "",
                             46, kWhite, engine::FontStyle::Bold, engine::TextAnchor::MiddleRight);

    // Made without a caption of its own; the badge and the text are added as children so that they
    // can sit side by side.
    v1.multiplyBtn =
        &MakeButton(card, "MultiplyBtn", {0.5f, 0}, {800, 150}, {0, 170}, pill, kGo, "", 10);
    GameObject& multiply = v1.multiplyBtn->gameObject();
    // Puts the button's bottom edge at 170 above the card's bottom, so it ends at 320 and clears
    // the lower button, which covers 40 to 150.
    multiply.GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
    GameObject& playBadge = Ui(multiply, "Video", {0, 0.5f}, {104, 104}, {34, 0}, {0, 0.5f});
    Paint(playBadge, Builtin(root, "circle"), {1, 1, 1, 0.22f});
    Paint(Ui(playBadge, "Play", {0.5f, 0.5f}, {48, 52}, {5, 0}), play, kWhite);
    // Kept in the view, unlike the fixed caption of the bonus button, so the offer's wording can
    // be changed.
    v1.multiplyText =
        &Label(Ui(multiply, "Text", {0.5f, 0.5f}, {560, 120}, {50, 0}), "2X CASH", 70, kWhite);

    v1.nextBtn =
        &MakeButton(card, "NextBtn", {0.5f, 0}, {520, 110}, {0, 40}, pill, kQuiet, "COLLECT", 46);
    v1.nextBtn->gameObject().GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};

    // The coin burst starts from the reward each time it is switched on.
    GameObject& vfx = Ui(bg, "MoneyVfx", {0.5f, 0.5f}, {0, 0}, {0, -220});
    const engine::Sprite* coin = Builtin(root, "coin");
    for (int i = 0; i < static_cast<int>(kCoinCount); ++i) {
        // The coins hang under the burst object, outside the card, so the card's shrinking does
        // not carry them along.
        GameObject& c = Ui(vfx, ("Coin" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {84, 84});
        Paint(c, coin, kGold);
        // Keeps the coins out of sight until the animator writes their first scale.
        c.transform().SetLocalScale(Vector3(0));
    }
    vfx.AddComponent<engine::Animator>(CoinBurst());
    // Left off so that the burst does not play as soon as the panel appears.
    vfx.SetActive(false);
    v1.moneyVfx = &vfx;
    bg.SetActive(false);
}

// A panel along the bottom with no backdrop behind it: touches are caught only where the panel
// itself lies. Both buttons are handed over through view2Data.
void BuildProgressPanel(GameObject& root, game::LevelCompleteView& view,
                        const engine::Sprite* play) {
    const engine::Sprite* panel = Rounded(root, "menu_panel", 48);
    const engine::Sprite* pill = Rounded(root, "menu_pill", 50);
    game::LevelCompleteView::View2Data& v2 = view.view2Data;

    GameObject& bg = Ui(root, "ProgressPanel", {0.5f, 0}, {960, 600}, {0, 70}, {0.5f, 0});
    Paint(bg, panel, kPanel, true);
    v2.bg = &bg;
    Paint(Ui(bg, "Edge", {0.5f, 1}, {840, 6}, {0, -10}, {0.5f, 1}), pill, kPanelEdge);
    Label(Ui(bg, "Title", {0.5f, 1}, {860, 100}, {0, -50}, {0.5f, 1}), "MISSION COMPLETE", 76,
          kWhite);
    Label(Ui(bg, "Subtitle", {0.5f, 1}, {860, 60}, {0, -150}, {0.5f, 1}),
          "Every job brings the next unlock closer", 38, kMuted, engine::FontStyle::Normal);

    v2.bonusProgBtn =
        &MakeButton(bg, "BonusProgBtn", {0.5f, 0}, {820, 160}, {0, 170}, pill, kGo, "", 10);
    GameObject& bonus = v2.bonusProgBtn->gameObject();
    // Measured from the bottom edge, this button covers 170 to 330, above the lower one at 40 to
    // 150.
    bonus.GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
    GameObject& playBadge = Ui(bonus, "Video", {0, 0.5f}, {104, 104}, {34, 0}, {0, 0.5f});
    Paint(playBadge, Builtin(root, "circle"), {1, 1, 1, 0.22f});
    Paint(Ui(playBadge, "Play", {0.5f, 0.5f}, {48, 52}, {5, 0}), play, kWhite);
    Label(Ui(bonus, "Text", {0.5f, 0.5f}, {600, 120}, {50, 0}), "BONUS PROGRESS", 62, kWhite);

    v2.nextBtn =
        &MakeButton(bg, "NextBtn", {0.5f, 0}, {520, 110}, {0, 40}, pill, kQuiet, "CONTINUE", 46);
    v2.nextBtn->gameObject().GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
    bg.SetActive(false);
}

// Returns its view to the caller, since the toast is not part of the shared level view. The
// full-screen dim takes touches, so the panels underneath cannot be pressed while the toast is up.
game::UnlockToastView& BuildUnlockToast(GameObject& root) {
    const engine::Sprite* panel = Rounded(root, "menu_panel", 48);
    const engine::Sprite* pill = Rounded(root, "menu_pill", 50);
    const engine::Sprite* circle = Builtin(root, "circle");

    GameObject& toastRoot = Stretch(root, "UnlockToast");
    Paint(toastRoot, nullptr, kDim, true);
    auto& toast = toastRoot.AddComponent<game::UnlockToastView>();

    // Opaque: the progress panel below must not show through the toast.
    GameObject& card = Ui(toastRoot, "Card", {0.5f, 0.5f}, {820, 900}, {0, -40});
    Paint(card, panel, kFace, true);
    Paint(Ui(card, "Edge", {0.5f, 1}, {700, 6}, {0, -10}, {0.5f, 1}), pill, kGold);
    Label(Ui(card, "Title", {0.5f, 1}, {760, 110}, {0, -60}, {0.5f, 1}), "NEW UNLOCK!", 84, kGold);

    // The badge rides high enough to leave a line for the unlock's name above the button.
    GameObject& badge = Ui(card, "Badge", {0.5f, 0.5f}, {380, 380}, {0, 80});
    // A twelve-pointed star with shallow notches, drawn mostly transparent, gives the rays behind
    // the badge.
    engine::Sprite glowShape{"lc_glow", engine::SpriteShape::Star};
    glowShape.points = 12;
    glowShape.innerRatio = 0.78f;
    Paint(Ui(badge, "Glow", {0.5f, 0.5f}, {380, 380}), AddSprite(root, glowShape),
          {1.0f, 0.78f, 0.25f, 0.35f});
    Paint(Ui(badge, "Rim", {0.5f, 0.5f}, {300, 300}), circle, kGold);
    // At 276 inside the rim's 300 it leaves a gold ring 12 wide.
    Paint(Ui(badge, "Inner", {0.5f, 0.5f}, {276, 276}), circle, kTile);
    // Has no sprite yet; the toast's view holds the image so that the unlock's picture can be put
    // in.
    toast.unlockIcon = &Paint(Ui(badge, "Icon", {0.5f, 0.5f}, {170, 170}), nullptr, kGold);

    toast.unlockName = &Label(Ui(card, "Name", {0.5f, 0.5f}, {740, 90}, {0, -150}), "", 72, kWhite);
    // A long name stays on one line and is made smaller to fit, down to size 36, before it would
    // run out of its box.
    toast.unlockName->wrap = false;
    toast.unlockName->bestFit = true;
    toast.unlockName->minFontSize = 36;

    toast.claimBtn =
        &MakeButton(card, "ClaimBtn", {0.5f, 0}, {560, 150}, {0, 90}, pill, kGo, "CLAIM", 64);
    toastRoot.SetActive(false);
    return toast;
}

}  // namespace

// Creates the shared root and view, runs the builders and wires the controller to both views. The
// level view is also returned for the caller to use.
game::LevelCompleteView& BuildLevelCompleteScreen(GameObject& ui,
                                                  game::LevelCompleteController& controller) {
    // A triangle turned a quarter to make the play arrow, made once and shared by both video
    // buttons.
    engine::Sprite playShape{"lc_play", engine::SpriteShape::Triangle};
    playShape.angle = -90;
    const engine::Sprite* play = AddSprite(ui, playShape);

    GameObject& root = Stretch(ui, "LevelComplete");
    auto& view = root.AddComponent<game::LevelCompleteView>();
    // One group on the root lets all the parts below be faded together. The view is given the
    // object that holds the group, not the group itself.
    root.AddComponent<engine::CanvasGroup>();
    view.canvasGroupHolder = &root;

    BuildRevGauge(root, view);
    BuildCashPanel(root, view, play);
    BuildProgressPanel(root, view, play);
    // Built last so that it draws over the progress panel.
    controller.unlockToastView = &BuildUnlockToast(root);
    controller.view = &view;
    return view;
}

}  // namespace content
