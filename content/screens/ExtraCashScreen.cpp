/*
 * Assembles the briefcase cash offer under the canvas: a dimmed backdrop, a card with a drawn
 * briefcase, an amount and two buttons. BuildExtraCashScreen stores pointers to the parts that
 * change in the view component, then gives that view to the controller. Only the backdrop is
 * switched off at the end; the root with its view stays active. The card's animator reaches the
 * briefcase by object name, which ties CardAnimations to BuildBriefcase.
 */
#include "content/screens/ExtraCashScreen.h"

#include <memory>
#include <utility>

#include "content/screens/ScreenKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/meta/ExtraCashController.h"
#include "game/meta/ExtraCashView.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using namespace screenkit;

// Opaque, and shared by the card and the hole in the briefcase's handle, so the hole looks cut
// through.
constexpr Color kFace{0.07f, 0.09f, 0.17f, 1};
constexpr Color kLeather{0.42f, 0.25f, 0.12f, 1};
constexpr Color kLeatherDark{0.3f, 0.17f, 0.08f, 1};
constexpr Color kCashGreen{0.45f, 0.9f, 0.45f, 1};
constexpr Color kQuiet{1, 1, 1, 0.08f};

// Moves the shape into the engine's sprite registry and returns the address of the stored sprite,
// which the caller does not own.
const engine::Sprite* AddSprite(GameObject& any, engine::Sprite sprite) {
    return &any.scene().engine().ui.sprites.Add(std::move(sprite));
}

// The card pops in each time the offer is shown, and the briefcase keeps bobbing after.
engine::AnimatorControllerPtr CardAnimations() {
    // An empty path scales the animator's own object, the card: it overshoots to 1.06 at 0.26 s,
    // then settles at 1.
    auto enter = std::make_shared<engine::AnimationClip>("Enter", 0.4f);
    enter->AddScaleTrack("", {{0, Vector3(0.5f)}, {0.26f, Vector3(1.06f)}, {0.4f, Vector3(1)}},
                         engine::KeyInterpolation::Smooth);
    auto idle = std::make_shared<engine::AnimationClip>("Idle", 1.6f);
    // The path is the child's name given in BuildBriefcase; renaming one side alone would stop the
    // bobbing. First and last keys match, so the loop closes without a jump.
    idle->AddScaleTrack("Briefcase", {{0, Vector3(1)}, {0.8f, Vector3(1.05f)}, {1.6f, Vector3(1)}},
                        engine::KeyInterpolation::Smooth);
    auto c = std::make_shared<engine::AnimatorController>("Briefcase");
    c->AddState({"Enter", 0, 1, false, true, enter});
    c->AddState({"Idle", 0, 1, true, true, idle});
    c->AddTransition("Enter", "Idle", {{}, true, 1.0f});
    return c;
}

// A leather briefcase with its handle, straps and gold clasps, notes showing at the lid.
void BuildBriefcase(GameObject& card, float y) {
    const engine::Sprite* body = Rounded(card, "ec_case", 34);
    const engine::Sprite* strap = Rounded(card, "ec_strap", 8);
    const engine::Sprite* cash = Builtin(card, "cash");
    engine::Sprite handleShape{"ec_handle", engine::SpriteShape::RoundedRect};
    handleShape.cornerRadius = 30;
    const engine::Sprite* handle = AddSprite(card, handleShape);

    // Later siblings draw over earlier ones, so the handle and notes are made before the body,
    // which covers their lower parts. With y at 60 on a card 1240 high, the bag spans 515 to 845
    // above the card's bottom, just over the amount, which ends at 490.
    GameObject& bag = Ui(card, "Briefcase", {0.5f, 0.5f}, {460, 330}, {0, y});
    GameObject& grip = Ui(bag, "Handle", {0.5f, 1}, {190, 90}, {0, 60}, {0.5f, 1});
    Paint(grip, handle, kLeatherDark);
    Paint(Ui(grip, "Hole", {0.5f, 0.5f}, {130, 40}, {0, -6}), handle, kFace);
    // Notes sticking out of the lid on either side of the handle.
    for (float side : {-1.0f, 1.0f}) {
        GameObject& note = Ui(bag, "Note", {0.5f, 1}, {140, 90}, {side * 140, 36}, {0.5f, 1});
        note.transform().SetLocalEulerAngles({0, 0, -side * 9});
        Paint(note, cash, kCashGreen);
    }
    Paint(Stretch(bag, "Body"), body, kLeather);
    Paint(Ui(bag, "Lid", {0.5f, 1}, {460, 14}, {0, -86}, {0.5f, 1}), strap, kLeatherDark);
    for (float x : {-130.0f, 130.0f}) {
        GameObject& band = Ui(bag, "Strap", {0.5f, 0}, {40, 330}, {x, 0}, {0.5f, 0});
        Paint(band, strap, kLeatherDark);
        // The clasp runs from 64 to 116 below the bag's top, over the lid line at 86 to 100.
        Paint(Ui(band, "Clasp", {0.5f, 1}, {64, 52}, {0, -64}, {0.5f, 1}), strap, kGold);
    }
}

}  // namespace

void BuildExtraCashScreen(GameObject& ui, game::ExtraCashController& controller) {
    const engine::Sprite* panel = Rounded(ui, "menu_panel", 48);
    const engine::Sprite* pill = Rounded(ui, "menu_pill", 50);
    engine::Sprite playShape{"ec_play", engine::SpriteShape::Triangle};
    playShape.angle = -90;
    const engine::Sprite* play = AddSprite(ui, playShape);

    GameObject& root = Stretch(ui, "ExtraCash");
    auto& view = root.AddComponent<game::ExtraCashView>();
    GameObject& bg = Stretch(root, "Bg");
    // The backdrop takes touches, so they do not fall through to the screens under the offer.
    Paint(bg, nullptr, kDim, true);
    view.bg = &bg;

    GameObject& card = Ui(bg, "Card", {0.5f, 0.5f}, {900, 1240}, {0, -40});
    Paint(card, panel, kFace, true);
    card.AddComponent<engine::Animator>(CardAnimations());
    Paint(Ui(card, "Edge", {0.5f, 1}, {780, 6}, {0, -10}, {0.5f, 1}), pill, kGold);

    view.dayTxt =
        &Label(Ui(card, "Day", {0.5f, 1}, {800, 120}, {0, -40}, {0.5f, 1}), "DAY 1", 110, kGold);
    Label(Ui(card, "Title", {0.5f, 1}, {800, 80}, {0, -160}, {0.5f, 1}), "COMPLETE!", 70, kWhite);
    Label(Ui(card, "Caption", {0.5f, 1}, {800, 60}, {0, -250}, {0.5f, 1}),
          "Your fence left a briefcase", 40, kMuted, engine::FontStyle::Normal);

    BuildBriefcase(card, 60);

    GameObject& amount = Ui(card, "Amount", {0.5f, 0}, {800, 130}, {0, 360}, {0.5f, 0});
    Paint(Ui(amount, "CashIcon", {0.5f, 0.5f}, {110, 110}, {-250, 0}), Builtin(ui, "coin"), kGold);
    view.cashTxt = &Label(Ui(amount, "Cash", {0.5f, 0.5f}, {520, 130}, {70, 0}), "0", 112, kGold);

    view.extraCashBtn =
        &MakeButton(card, "ExtraCashBtn", {0.5f, 0}, {800, 160}, {0, 180}, pill, kGo, "", 10);
    GameObject& take = view.extraCashBtn->gameObject();
    // With the pivot on its bottom edge the button spans 180 to 340 above the card's bottom, clear
    // of the amount at 360 and of the lower button, which ends at 150.
    take.GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
    GameObject& playBadge = Ui(take, "Video", {0, 0.5f}, {104, 104}, {34, 0}, {0, 0.5f});
    Paint(playBadge, Builtin(ui, "circle"), {1, 1, 1, 0.22f});
    Paint(Ui(playBadge, "Play", {0.5f, 0.5f}, {48, 52}, {5, 0}), play, kWhite);
    Label(Ui(take, "Text", {0.5f, 0.5f}, {560, 120}, {50, 0}), "TAKE IT", 76, kWhite);

    view.loseItBtn =
        &MakeButton(card, "LoseItBtn", {0.5f, 0}, {520, 110}, {0, 40}, pill, kQuiet, "LOSE IT", 46);
    view.loseItBtn->gameObject().GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
    view.loseItBtn->backKey = true;  // the card's only way out without a video

    bg.SetActive(false);
    controller.view = &view;
}

}  // namespace content
