#pragma once

namespace engine {
class GameObject;
}

namespace game {
class GDPR;
class RatingPrompt;
class SplashScreen;
class SponsorBreak;
}  // namespace game

namespace content {

// The start-up scene's screens, each under its own canvas object `ui`: the splash (title art and
// the loading bar), the consent dialog with its four panels and the warning overlay, the sponsor
// break that plays as the rewarded video, and the rating dialog.
void BuildSplashScreen(engine::GameObject& ui, game::SplashScreen& splash);
void BuildConsentDialog(engine::GameObject& ui, game::GDPR& dialog);
void BuildSponsorBreak(engine::GameObject& ui, game::SponsorBreak& sponsorBreak);
void BuildRatingPrompt(engine::GameObject& ui, game::RatingPrompt& prompt);

}  // namespace content
