/*
 * Builds the splash, the consent dialog, the sponsor break and the rating prompt out of the kit's
 * pieces, and stores pointers to the parts that change in the game object passed in. No click
 * handlers are attached and nothing is hidden here, so showing, hiding and answering is left to
 * the holders of those pointers. Card returns the inner card while the thing to show or hide is
 * the backdrop around it, which is why the consent dialog's panels are stored as the card's
 * parent.
 */
#include "content/screens/ServicesScreens.h"

#include "content/screens/ScreenKit.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/SplashScreen.h"
#include "game/services/GDPR.h"
#include "game/services/RatingPrompt.h"
#include "game/services/SponsorBreak.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector2;
using namespace screenkit;

// Opaque, so the splash and the sponsor break cover whatever is behind them, unlike the cards'
// backdrop, which lets some of it through.
constexpr engine::Color kNight{0.035f, 0.055f, 0.13f, 1};
constexpr engine::Color kGarageWall{0.09f, 0.11f, 0.2f, 1};
constexpr engine::Color kDoorLight{1.0f, 0.82f, 0.45f, 1};

// The garage at night, seen from the street: its wall, a lit door with the shutter half up, the
// sign over it and a car parked in the light. Shared by the splash and the sponsor break.
struct Garage {
    // The lit opening, a child of the wall; the sponsor break takes its image.
    GameObject* door;
    // A child of the door, so it is placed from the door's bottom middle and moves along with it.
    GameObject* car;
};

// Draws the whole picture around `y`, the height of the wall's middle above the parent's middle.
// The moon is offset from `y` too, so moving the garage keeps the picture together. The splash
// ignores the returned pointers, while the sponsor break uses both.
Garage DrawGarage(GameObject& parent, float y) {
    const engine::Sprite* soft = Rounded(parent, "garage_soft", 24);
    Paint(Ui(parent, "Moon", {0.8f, 0.5f}, {180, 180}, {0, y + 560}), Builtin(parent, "circle"),
          {0.85f, 0.88f, 1.0f, 0.85f});
    GameObject& wall = Ui(parent, "Wall", {0.5f, 0.5f}, {980, 640}, {0, y});
    Paint(wall, soft, kGarageWall);
    // The roof's top is 20 above the wall's, so of its 60 height 40 lie over the wall; it sticks
    // out 30 at each side.
    Paint(Ui(wall, "Roof", {0.5f, 1}, {1040, 60}, {0, 20}, {0.5f, 1}), soft,
          {0.14f, 0.17f, 0.3f, 1});
    GameObject& door = Ui(wall, "Door", {0.5f, 0}, {720, 430}, {0, 0}, {0.5f, 0});
    Paint(door, nullptr, kDoorLight);
    // The shutter, rolled half down, with its slats.
    GameObject& shutter = Ui(door, "Shutter", {0.5f, 1}, {720, 170}, {0, 0}, {0.5f, 1});
    Paint(shutter, nullptr, {0.28f, 0.32f, 0.46f, 1});
    // Four slats, at -34, -68, -102 and -136, cut the 170 high shutter into five equal steps of
    // 34. A taller shutter needs a new step or more slats.
    for (int i = 1; i < 5; ++i) {
        Paint(Ui(shutter, "Slat", {0.5f, 1}, {720, 6}, {0, -34.0f * static_cast<float>(i)},
                 {0.5f, 1}),
              nullptr, {0.18f, 0.21f, 0.33f, 1});
    }
    // The door is 430 high and the shutter takes 170, which leaves an opening of 260. The car
    // stands 6 above the ground and is 236 high, so its top is at 242, 18 below the shutter.
    GameObject& car = Ui(door, "Car", {0.5f, 0}, {440, 236}, {0, 6}, {0.5f, 0});
    Paint(car, Builtin(parent, "car"), {0.85f, 0.2f, 0.22f, 1});
    // Spans 50 to 160 below the wall's top, between the roof's lower edge at 40 and the door's top
    // at 210.
    GameObject& sign = Ui(wall, "Sign", {0.5f, 1}, {560, 110}, {0, -50}, {0.5f, 1});
    Paint(sign, soft, {0.05f, 0.06f, 0.12f, 1});
    Label(Stretch(sign, "Caption", 6), "GARAGE", 64, kGold);
    return {&door, &car};
}

// A MakeButton with the pill sprite filled in. The position is the button's middle: at 220 above a
// card's foot, a button 150 high spans 145 to 295.
engine::Button& PillButton(GameObject& parent, const char* name, Vector2 anchor, Vector2 size,
                           Vector2 position, engine::Color color, const std::string& caption,
                           float fontSize) {
    return MakeButton(parent, name, anchor, size, position, Rounded(parent, "menu_pill", 50), color,
                      caption, fontSize);
}

// A full-screen panel dimming what is behind it, with its card in the middle; returns the card.
GameObject& Card(GameObject& parent, const char* name, Vector2 size) {
    // This backdrop is the returned card's parent. Switching off the card alone would leave the
    // backdrop up, still dimming the screen and taking touches.
    GameObject& panel = Stretch(parent, name);
    Paint(panel, nullptr, {0.02f, 0.03f, 0.07f, 0.88f}, true);
    GameObject& card = Ui(panel, "Card", {0.5f, 0.5f}, size);
    Paint(card, Rounded(parent, "menu_panel", 48), kPanel, true);
    // Keeps 60 free at each side for any card width: 820 on a card of 940, 760 on one of 880.
    Paint(Ui(card, "Edge", {0.5f, 1}, {size.x - 120, 6}, {0, -10}, {0.5f, 1}),
          Rounded(parent, "menu_pill", 50), kPanelEdge);
    return card;
}

// Muted text that wraps in a box whose top is at `y`, negative for below the card's top. It is
// aligned to the top, so short text leaves its empty space at the bottom. The label is returned so
// that a text left empty here can be filled in later.
engine::Text& Body(GameObject& card, const char* name, Vector2 size, float y,
                   const std::string& text, float fontSize) {
    engine::Text& label = Label(Ui(card, name, {0.5f, 1}, size, {0, y}, {0.5f, 1}), text, fontSize,
                                kMuted, engine::FontStyle::Normal, engine::TextAnchor::UpperCenter);
    label.wrap = true;
    return label;
}

// Created without words; the consent dialog keeps the pointer to set them. The box is 190 high to
// leave room for a title that wraps.
engine::Text& Title(GameObject& card, float y, float fontSize) {
    engine::Text& label =
        Label(Ui(card, "Title", {0.5f, 1}, {820, 190}, {0, y}, {0.5f, 1}), "", fontSize, kWhite);
    label.wrap = true;
    return label;
}

// A consent row: its caption on the left and a switch on the right.
engine::Toggle& ToggleRow(GameObject& card, const char* name, const char* caption,
                          const char* detail, float y) {
    // The row's image catches touches and the toggle sits on the same object, so the whole row is
    // the switch and not just the track at its right. The track, the green and the knob catch
    // nothing themselves.
    GameObject& row = Ui(card, name, {0.5f, 1}, {820, 190}, {0, y}, {0.5f, 1});
    Paint(row, Rounded(card, "menu_tile", 36), kTile, true);
    Label(Ui(row, "Caption", {0, 1}, {540, 80}, {40, -20}, {0, 1}), caption, 50, kWhite,
          engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft);
    Label(Ui(row, "Detail", {0, 0}, {560, 80}, {40, 20}, {0, 0}), detail, 34, kMuted,
          engine::FontStyle::Normal, engine::TextAnchor::MiddleLeft);
    auto& toggle = row.AddComponent<engine::Toggle>();
    GameObject& track = Ui(row, "Track", {1, 0.5f}, {190, 96}, {-40, 0}, {1, 0.5f});
    const engine::Sprite* pill = Rounded(card, "menu_pill", 50);
    Paint(track, pill, kOff);
    // The green fills the grey track completely, so the track's own colour is seen only while this
    // image is not drawn.
    GameObject& on = Stretch(track, "On");
    toggle.onGraphic = &Paint(on, pill, kGo);
    // The inset of 8 turns the track's 190 by 96 into 174 by 80, exactly as high as the knob.
    // Changing the track's height means changing the knob's size with it.
    GameObject& area = Stretch(track, "KnobArea", 8);
    GameObject& knob = Ui(area, "Knob", {1, 0.5f}, {80, 80});
    Paint(knob, Builtin(card, "circle"), kWhite);
    toggle.knob = knob.GetComponent<engine::RectTransform>();
    toggle.targetGraphic = row.GetComponent<engine::Image>();
    return toggle;
}

}  // namespace

// Covers the screen and takes every touch while loading. The bar is handed over as two parts, the
// slider and the fill image, both starting at zero; they are not linked to each other here, so
// `splash` gets a pointer to each.
void BuildSplashScreen(GameObject& ui, game::SplashScreen& splash) {
    GameObject& root = Stretch(ui, "Splash");
    Paint(root, nullptr, kNight, true);
    Paint(Ui(root, "Glow", {0.5f, 0.5f}, {900, 900}, {0, 420}), Builtin(ui, "circle"),
          {0.3f, 0.36f, 0.6f, 0.16f});
    DrawGarage(root, 380);
    // The wall is 640 high around 380, so its foot is at 60. The street spans 40 to 64 and
    // overlaps it by 4, which leaves no gap; it has to move along when the garage does.
    Paint(Ui(root, "Street", {0.5f, 0.5f}, {1080, 24}, {0, 52}), nullptr, {0.2f, 0.23f, 0.36f, 1});
    Label(Ui(root, "Title", {0.5f, 0.5f}, {1000, 220}, {0, -160}), "JOYRIDE", 190, kGold);
    Label(Ui(root, "Tagline", {0.5f, 0.5f}, {900, 80}, {0, -300}), "Every car has a way in.", 50,
          kMuted, engine::FontStyle::Normal);

    const engine::Sprite* pill = Rounded(ui, "menu_pill", 50);
    GameObject& track = Ui(root, "ProgressBar", {0.5f, 0}, {760, 44}, {0, 300});
    Paint(track, pill, kOff);
    auto& slider = track.AddComponent<engine::Slider>();
    // The slider only displays progress, so a finger must not be able to move it.
    slider.draggable = false;
    // Sets the starting value without telling listeners of a change.
    slider.SetValueWithoutNotify(0);
    engine::Image& fill = Paint(Stretch(track, "Fill"), pill, kGo);
    // The fill amount cuts the image only in this type; in another the bar would be drawn whole.
    fill.type = engine::Image::Type::Filled;
    fill.SetFillAmount(0);
    splash.progressFill = &fill;
    Label(Ui(root, "Loading", {0.5f, 0}, {760, 70}, {0, 380}), "Loading the street...", 40, kMuted,
          engine::FontStyle::Normal);
    splash.progressSlider = &slider;
}

// Builds the dialog as one holder with the loading pill and four panels, which all overlap, so
// they are meant to be shown one at a time. The warning pill is put under `ui` and not under the
// holder, so it can stay up while the holder is hidden.
void BuildConsentDialog(GameObject& ui, game::GDPR& dialog) {
    // The overlay: a small pill under the top bar while a consent is refused.
    GameObject& warning = Ui(ui, "WarningPanel", {0.5f, 0}, {640, 72}, {0, 44});
    // The middle is 44 above the bottom edge, so at 72 high the pill spans 8 to 80.
    Paint(warning, Rounded(ui, "menu_pill", 50), {0.55f, 0.14f, 0.16f, 0.92f}, true);
    auto& overlay = warning.AddComponent<game::WarningPanel>();
    overlay.tapButton = &warning.AddComponent<engine::Button>();
    Label(Stretch(warning, "Caption", 6), "Data sharing is off \xC2\xB7 tap to change", 32, kWhite);
    // Linked both ways: the pill can reach the dialog, and the dialog can reach the pill.
    overlay.dialog = &dialog;
    dialog.warningPanel = &overlay;

    // The panels dim what is behind them; the loading image alone leaves the splash in view.
    GameObject& holder = Stretch(ui, "GdprHolder");
    // The holder has no image, so by itself it neither dims the screen nor takes touches; the
    // panels in it do both.
    dialog.gpdrHolder = &holder;

    GameObject& loading = Ui(holder, "Loading", {0.5f, 0}, {420, 120}, {0, 140});
    Paint(loading, Rounded(ui, "menu_pill", 50), kTile);
    Paint(Ui(loading, "Gear", {0, 0.5f}, {76, 76}, {30, 0}, {0, 0.5f}), Builtin(ui, "gear"),
          kWhite);
    // The gear ends at 106, and the caption runs from 120 to the pill's right end at 420.
    Label(Ui(loading, "Caption", {0, 0.5f}, {300, 80}, {120, 0}, {0, 0.5f}), "One moment...", 40,
          kMuted, engine::FontStyle::Normal, engine::TextAnchor::MiddleLeft);
    dialog.loadingImage = &loading;

    // First panel: make the game better.
    GameObject& first = Card(holder, "MakeBetterPanel", {940, 1240});
    // The badge ends at -230, the title takes -250 to -440, and the body starts right where the
    // title's box stops.
    Paint(Ui(first, "Badge", {0.5f, 1}, {170, 170}, {0, -60}, {0.5f, 1}), Builtin(ui, "star"),
          kGold);
    dialog.makeBetterTitle = &Title(first, -250, 66);
    dialog.makeBetterDescription = &Body(first, "Body", {820, 520}, -440, "", 40);
    dialog.awesomeButtonOne =
        &PillButton(first, "AwesomeBtn", {0.5f, 0}, {780, 150}, {0, 220}, kGo, "AWESOME!", 66);
    // White at 8% is a faint tint on the card, but the button still takes touches over its full
    // size.
    dialog.manageDataSettingsButton =
        &PillButton(first, "ManageBtn", {0.5f, 0}, {600, 100}, {0, 80}, {1, 1, 1, 0.08f},
                    "Manage data settings", 42);
    dialog.makeBetterPanel = first.parent();

    // Second panel: what the data is used for.
    GameObject& second = Card(holder, "HowBetterPanel", {940, 1240});
    dialog.howBetterTitle = &Title(second, -70, 66);
    const char* uses[] = {"Find what makes a car too hard or too easy to steal.",
                          "See where the game stutters, so it runs smoothly on your phone.",
                          "Show ads that fit you, which keeps the game free."};
    // Rows are 170 high and 190 apart, so they start at -300, -490 and -680 and the last ends at
    // -850. The upper button begins at -915 (1240 less 325), so a fourth row, down to -1040, would
    // run into it.
    float y = -300;
    for (const char* use : uses) {
        GameObject& row = Ui(second, "Use", {0.5f, 1}, {820, 170}, {0, y}, {0.5f, 1});
        Paint(row, Rounded(ui, "menu_tile", 36), kTile);
        Paint(Ui(row, "Dot", {0, 0.5f}, {60, 60}, {40, 0}, {0, 0.5f}), Builtin(ui, "circle"), kGo);
        Label(Ui(row, "Text", {0, 0.5f}, {660, 150}, {130, 0}, {0, 0.5f}), use, 38, kWhite,
              engine::FontStyle::Normal, engine::TextAnchor::MiddleLeft)
            .wrap = true;
        y -= 190;
    }
    dialog.awesomeButtonTwo =
        &PillButton(second, "AwesomeBtn", {0.5f, 0}, {780, 150}, {0, 250}, kGo, "AWESOME!", 66);
    dialog.nextButton = &PillButton(second, "NextBtn", {0.5f, 0}, {600, 100}, {0, 110},
                                    {1, 1, 1, 0.08f}, "Next", 42);
    dialog.howBetterPanel = second.parent();

    // Third panel: the two consents.
    GameObject& third = Card(holder, "DataSettingsPanel", {940, 1240});
    // This panel's title and body are fixed here and no pointer to them is kept, unlike those of
    // the first panel.
    Label(Ui(third, "Title", {0.5f, 1}, {820, 120}, {0, -70}, {0.5f, 1}), "Data settings", 72,
          kWhite);
    Body(third, "Body", {820, 160}, -200,
         "Choose what Joyride may use. You can change this later from the settings.", 40);
    // The rows span -400 to -590 and -620 to -810, which leaves 30 between them.
    dialog.analyticsConsentToggle = &ToggleRow(third, "AnalyticsToggle", "Analytics",
                                               "How you play, to improve the game", -400);
    dialog.advertisingConsentToggle =
        &ToggleRow(third, "AdvertisingToggle", "Personalised ads", "Ads chosen for you", -620);
    dialog.acceptButton =
        &PillButton(third, "AcceptBtn", {0.5f, 0}, {780, 150}, {0, 250}, kGo, "ACCEPT", 66);
    dialog.backButton = &PillButton(third, "BackBtn", {0.5f, 0}, {600, 100}, {0, 110},
                                    {1, 1, 1, 0.08f}, "Back", 42);
    // The only button in this dialog that answers the back key.
    dialog.backButton->backKey = true;
    dialog.dataSettingsPanel = third.parent();

    // Fourth panel: the warning before going on without consent.
    GameObject& fourth = Card(holder, "FinalWarningPanel", {940, 1240});
    Paint(Ui(fourth, "Badge", {0.5f, 1}, {170, 170}, {0, -60}, {0.5f, 1}), Builtin(ui, "circle"),
          kAlarm);
    // Has the same box as the badge, so the mark stands in the middle of the red circle.
    Label(Ui(fourth, "Mark", {0.5f, 1}, {170, 170}, {0, -60}, {0.5f, 1}), "!", 120, kWhite);
    Label(Ui(fourth, "Title", {0.5f, 1}, {820, 120}, {0, -250}, {0.5f, 1}), "Are you sure?", 72,
          kWhite);
    // Left empty here; the words are set through the stored pointer.
    dialog.finalWarningDescription = &Body(fourth, "Body", {820, 520}, -390, "", 42);
    dialog.fixSettingsButton = &PillButton(fourth, "FixSettingsBtn", {0.5f, 0}, {780, 150},
                                           {0, 250}, kGo, "FIX SETTINGS", 62);
    dialog.understandButton = &PillButton(fourth, "UnderstandBtn", {0.5f, 0}, {600, 100}, {0, 110},
                                          {1, 1, 1, 0.08f}, "I understand", 42);
    dialog.finalWarningPanel = fourth.parent();
}

// Hands over the moving parts of the break: the car, the door's light, the countdown, the close
// button and the time bar. `root` holds the entire screen, so switching it off takes all of them
// away.
void BuildSponsorBreak(GameObject& ui, game::SponsorBreak& sponsorBreak) {
    GameObject& root = Stretch(ui, "SponsorBreak");
    // Over everything, taking every touch but the close button's.
    Paint(root, nullptr, kNight, true);
    sponsorBreak.root = &root;

    Label(Ui(root, "Header", {0.5f, 1}, {900, 90}, {0, -170}), "SPONSOR BREAK", 56, kMuted);
    // Around 80 the wall's foot is at -240, 40 above the top of the logo's box at -280.
    const Garage garage = DrawGarage(root, 80);
    // Both lookups rely on DrawGarage: Ui gives the car its RectTransform, and Paint gives the
    // door its Image.
    sponsorBreak.car = garage.car->GetComponent<engine::RectTransform>();
    sponsorBreak.doorLight = garage.door->GetComponent<engine::Image>();
    Label(Ui(root, "Logo", {0.5f, 0.5f}, {1000, 200}, {0, -380}), "JOYRIDE", 170, kGold);
    Label(Ui(root, "Line", {0.5f, 0.5f}, {900, 120}, {0, -540}),
          "Your reward arrives when the break ends.", 44, kWhite, engine::FontStyle::Normal)
        .wrap = true;

    GameObject& clock = Ui(root, "Countdown", {1, 1}, {150, 150}, {-110, -170});
    Paint(clock, Builtin(ui, "circle"), kTile);
    sponsorBreak.countdown = &Label(Stretch(clock, "Seconds"), "5", 72, kWhite);

    sponsorBreak.closeButton = &MakeButton(root, "CloseBtn", {0, 1}, {150, 150}, {110, -170},
                                           Builtin(ui, "circle"), kTile, "", 10);
    // The cross catches no touches, so a tap on it lands on the round button beneath.
    Paint(Ui(sponsorBreak.closeButton->gameObject(), "Cross", {0.5f, 0.5f}, {70, 70}),
          Builtin(ui, "cross"), kWhite);
    // Shown after its delay; the back key closes the break only once a finger could.
    sponsorBreak.closeButton->backKey = true;

    const engine::Sprite* pill = Rounded(ui, "menu_pill", 50);
    GameObject& track = Ui(root, "TimeTrack", {0.5f, 0}, {860, 30}, {0, 220});
    Paint(track, pill, kOff);
    // Anchored and pivoted at its left end, so a change of width moves only the right end. It
    // starts as wide as the track.
    GameObject& bar = Ui(track, "TimeBar", {0, 0.5f}, {860, 30}, {0, 0}, {0, 0.5f});
    Paint(bar, pill, kGold);
    sponsorBreak.timeBar = bar.GetComponent<engine::RectTransform>();
}

// The card gets a plain root above its backdrop, and `prompt.root` is that root, so switching it
// off hides backdrop and card together.
void BuildRatingPrompt(GameObject& ui, game::RatingPrompt& prompt) {
    GameObject& root = Stretch(ui, "RatingPrompt");
    prompt.root = &root;
    GameObject& card = Card(root, "Card", {880, 820});
    Label(Ui(card, "Title", {0.5f, 1}, {800, 120}, {0, -70}, {0.5f, 1}), "Enjoying Joyride?", 72,
          kWhite);
    // Stars sit at -260, -130, 0, 130 and 260, even about the middle with 20 between them. For
    // another count the start must change as well, by 65 for each star more or less. They are
    // plain images and take no taps.
    for (int i = 0; i < 5; ++i) {
        Paint(Ui(card, "Star", {0.5f, 1}, {110, 110},
                 {-260.0f + 130.0f * static_cast<float>(i), -210}, {0.5f, 1}),
              Builtin(ui, "star"), kGold);
    }
    Body(card, "Body", {780, 120}, -350, "A rating in the store helps other car thieves find us.",
         40);
    prompt.rateButton =
        &PillButton(card, "RateBtn", {0.5f, 0}, {700, 140}, {0, 230}, kGo, "RATE", 64);
    prompt.laterButton = &PillButton(card, "LaterBtn", {0.5f, 0}, {520, 100}, {0, 80},
                                     {1, 1, 1, 0.08f}, "Later", 44);
    // Going back counts as "Later", never as agreeing to rate.
    prompt.laterButton->backKey = true;
}

}  // namespace content
