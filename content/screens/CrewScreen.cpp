/*
 * Builds the crew menu's card and the small state machine that celebrates a new member, then
 * stores the parts in the view and the view in the controller. The animator sits on the card and
 * its clips refer to the "Bonus" and "Joined" children by name, so those names have to match in
 * both functions. The hire button and the next-day notice share one place on the card, with the
 * notice hidden at first. The whole menu is left inactive once it is wired.
 */
#include "content/screens/CrewScreen.h"

#include <memory>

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
#include "game/meta/CrewController.h"
#include "game/meta/CrewMember.h"
#include "game/meta/CrewView.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using namespace screenkit;

constexpr Color kFace{0.07f, 0.09f, 0.17f, 0.96f};
constexpr Color kQuiet{1, 1, 1, 0.08f};
constexpr Color kWait{0.16f, 0.19f, 0.33f, 1};
// Sets both the length of the Purchase clip and its last two banner keys: the banner holds until
// 1.55 seconds and is gone at 1.8.
constexpr float kJoinedSeconds = 1.8f;

// Each time a member joins, a "joined" banner pops up over the card for a moment and the bonus
// line swells.
engine::AnimatorControllerPtr CardAnimations() {
    auto idle = std::make_shared<engine::AnimationClip>("Idle", 1.0f);
    // Idle keys the same two objects as Purchase, so returning to it puts the bonus line back at
    // full size and keeps the banner at zero.
    idle->AddScaleTrack("Bonus", {{0, Vector3(1)}, {1, Vector3(1)}});
    idle->AddScaleTrack("Joined", {{0, Vector3(0)}});
    auto purchase = std::make_shared<engine::AnimationClip>("Purchase", kJoinedSeconds);
    purchase->AddScaleTrack("Bonus", {{0, Vector3(1)}, {0.18f, Vector3(1.35f)}, {0.5f, Vector3(1)}},
                            engine::KeyInterpolation::Smooth);
    // The banner overshoots to 1.15, settles at 0.32 seconds, stays for about 1.2 seconds and then
    // shrinks away in the last quarter second.
    purchase->AddScaleTrack("Joined",
                            {{0, Vector3(0)},
                             {0.2f, Vector3(1.15f)},
                             {0.32f, Vector3(1)},
                             {kJoinedSeconds - 0.25f, Vector3(1)},
                             {kJoinedSeconds, Vector3(0)}},
                            engine::KeyInterpolation::Smooth);
    auto c = std::make_shared<engine::AnimatorController>("CrewCard");
    c->AddTrigger("Purchase");
    c->AddState({.name = "Idle", .loop = true, .clip = idle});
    c->AddState({.name = "Purchase", .clip = purchase});
    // Starting from any state, itself included, lets a second hire restart the banner while the
    // first is still showing. Without the self transition, that hire would get no fresh pop.
    c->AddAnyStateTransition("Purchase",
                             {.conditions = {engine::AnimatorCondition::Trigger("Purchase")},
                              .canTransitionToSelf = true});
    // An exit time of 1 is the end of the clip, so the card goes back to Idle by itself after the
    // full 1.8 seconds, with no trigger.
    c->AddTransition("Purchase", "Idle", {.hasExitTime = true, .exitTime = 1.0f});
    return c;
}

}  // namespace

void BuildCrewScreen(GameObject& ui, game::CrewController& controller,
                     const std::vector<game::CrewMember*>& members) {
    const engine::Sprite* panel = Rounded(ui, "menu_panel", 48);
    const engine::Sprite* pill = Rounded(ui, "menu_pill", 50);
    engine::Sprite playShape{"crew_play", engine::SpriteShape::Triangle};
    playShape.angle = -90;
    // The pointer kept is to the registry's entry, not to the local description, which ends with
    // this function.
    const engine::Sprite* play = &ui.scene().engine().ui.sprites.Add(playShape);

    GameObject& root = Stretch(ui, "Crew");
    auto& view = root.AddComponent<game::CrewView>();
    GameObject& holder = Stretch(root, "Holder");
    view.holder = &holder;

    GameObject& card = Ui(holder, "Card", {0.5f, 0}, {1000, 760}, {0, 40}, {0.5f, 0});
    Paint(card, panel, kFace, true);
    // The animator belongs on the card because the tracks name the card's direct children. Moving
    // "Bonus" or "Joined" deeper would break their paths.
    view.anim = &card.AddComponent<engine::Animator>(CardAnimations());
    Paint(Ui(card, "Edge", {0.5f, 1}, {880, 6}, {0, -10}, {0.5f, 1}), pill, kGold);

    Label(Ui(card, "Title", {0.5f, 1}, {900, 90}, {0, -34}, {0.5f, 1}), "YOUR CREW", 66, kWhite);
    // The hire's moment, above the card between the figures.
    GameObject& joined = Ui(card, "Joined", {0.5f, 1}, {780, 130}, {0, 110});
    Paint(joined, pill, kGo);
    Paint(Ui(joined, "Star", {0, 0.5f}, {84, 84}, {28, 0}, {0, 0.5f}), Builtin(ui, "star"), kGold);
    engine::Text& joinedText = Label(Ui(joined, "Text", {0.5f, 0.5f}, {620, 110}, {50, 0}),
                                     "NEW CREW MEMBER!", 54, kWhite);
    // The text stays on one line and shrinks from 54 to no less than 30 to fit its 620 units.
    joinedText.wrap = false;
    joinedText.bestFit = true;
    joinedText.minFontSize = 30;
    // Starting at zero scale keeps the banner out of sight even before the animator has applied
    // its first pose.
    joined.transform().SetLocalScale(Vector3(0));
    GameObject& bonus = Ui(card, "Bonus", {0.5f, 1}, {900, 130}, {0, -200});
    view.bonusTxt = &Label(bonus, "1X Cash", 110, kGold);
    Label(Ui(card, "Caption", {0.5f, 1}, {900, 60}, {0, -300}, {0.5f, 1}),
          "Every member adds 20% to each job", 40, kMuted, engine::FontStyle::Normal);

    // The hire button and, in its place while hiring waits, the day it opens again.
    view.hireCrewBtn =
        &MakeButton(card, "HireCrewBtn", {0.5f, 0}, {800, 160}, {0, 190}, pill, kGo, "", 10);
    GameObject& hire = view.hireCrewBtn->gameObject();
    // With the pivot at the bottom, the offset of 190 measures to the button's lower edge, as it
    // does for the next-day notice. A centred pivot would set the button 80 units lower than the
    // notice.
    hire.GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
    GameObject& playBadge = Ui(hire, "Video", {0, 0.5f}, {104, 104}, {34, 0}, {0, 0.5f});
    Paint(playBadge, Builtin(ui, "circle"), {1, 1, 1, 0.22f});
    Paint(Ui(playBadge, "Play", {0.5f, 0.5f}, {48, 52}, {5, 0}), play, kWhite);
    Label(Ui(hire, "Text", {0.5f, 0.5f}, {560, 120}, {50, 0}), "HIRE", 76, kWhite);

    // This has the same size, anchor, pivot and offset as the hire button, so the two overlap
    // exactly and only one should be active at a time.
    GameObject& nextDay = Ui(card, "NextDay", {0.5f, 0}, {800, 160}, {0, 190}, {0.5f, 0});
    Paint(nextDay, pill, kWait);
    Paint(Ui(nextDay, "Lock", {0, 0.5f}, {84, 84}, {44, 0}, {0, 0.5f}), Builtin(ui, "lock"),
          kMuted);
    view.dayTxt = &Label(Ui(nextDay, "Day", {0.5f, 0.5f}, {600, 100}, {40, 0}), "Available day 2",
                         56, kWhite);
    nextDay.SetActive(false);
    view.nextDayImg = &nextDay;

    view.backBtn =
        &MakeButton(card, "BackBtn", {0.5f, 0}, {520, 110}, {0, 50}, pill, kQuiet, "BACK", 46);
    // The bottom pivot puts this button from 50 to 160 above the card's edge, leaving a gap of 30
    // under the hire button.
    view.backBtn->gameObject().GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
    view.backBtn->backKey = true;

    // The view receives the members in the caller's order, so an index means the same member in
    // both lists.
    for (game::CrewMember* member : members)
        view.members.emplace_back(member);

    holder.SetActive(false);
    controller.view = &view;
}

}  // namespace content
