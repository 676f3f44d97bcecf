/*
 * Maps a kind of hint to its overlay object and switches or queries it. SetShown and IsShown both
 * go through Hint, so an unknown kind or an empty handle is simply skipped or reported as not
 * shown.
 */
#include "game/onboarding/OBView.h"

namespace game {

// There is no default case, so a new kind needs its own line here or it falls through to null.
engine::GameObject* OBView::Hint(OnBoardingType type) const {
    switch (type) {
        case OnBoardingType::StartMission:
            return missionStartOB.get();
        case OnBoardingType::SlimJimDoor:
            return slimJimOpenOB.get();
        case OnBoardingType::BreakDoorWindow:
            return breakWindowOB.get();
        case OnBoardingType::UnscrewLid:
            return unscrewLidOB.get();
        case OnBoardingType::WedgeLid:
            return wedgeLidOB.get();
        case OnBoardingType::HighlightTimeline:
            return highlightTimelineOB.get();
        case OnBoardingType::ignitionJam:
            return ignitionJamOB.get();
        case OnBoardingType::cutCables:
            return cutCableOB.get();
        case OnBoardingType::cableDrag:
            return cableDragOB.get();
        case OnBoardingType::CircleHack:
            return hackingToolOB.get();
        case OnBoardingType::ChipReplacement:
            return chipReplacementOB.get();
        case OnBoardingType::blowtorch:
            return blowtorchOB.get();
        case OnBoardingType::SliderHack:
            return sliderHackOB.get();
        case OnBoardingType::PipePuzzle:
            return pipePuzzleOB.get();
    }
    return nullptr;
}

bool OBView::IsShown(OnBoardingType type) const {
    const engine::GameObject* hint = Hint(type);
    // Asks about the whole hierarchy: an overlay switched on under an inactive parent is not
    // shown.
    return hint && hint->activeInHierarchy();
}

void OBView::SetShown(OnBoardingType type, bool shown) const {
    if (engine::GameObject* hint = Hint(type))
        hint->SetActive(shown);
}

}  // namespace game
