/*
 * Collects the composed clips into one struct and hands them out by name or as ordered lists.
 * BuildGameClips fills a fresh struct, the two music tracks directly and the rest through four set
 * builders that receive it by reference; SharedGameClips keeps one such struct for the whole run.
 * All and ByName both walk the table of names and member pointers, so a field added to the struct
 * also needs a row there to be found by either.
 */
#include "content/audio/GameClips.h"

#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "content/audio/ClipSets.h"
#include "content/audio/MusicClips.h"

namespace content {

namespace {

using Field = engine::AudioClipPtr GameClips::*;

// Field names double as clip names, so a lookup by text finds the field a builder would use.
constexpr std::pair<std::string_view, Field> kFields[] = {
    {"gameMusic", &GameClips::gameMusic},
    {"getawayMusic", &GameClips::getawayMusic},
    {"purchase", &GameClips::purchase},
    {"uiClick", &GameClips::uiClick},
    {"uiTap", &GameClips::uiTap},
    {"startScreenClose", &GameClips::startScreenClose},
    {"upgradeReveal", &GameClips::upgradeReveal},
    {"tap", &GameClips::tap},
    {"button", &GameClips::button},
    {"cash", &GameClips::cash},
    {"missionWon", &GameClips::missionWon},
    {"doorUnlock", &GameClips::doorUnlock},
    {"doorOpen", &GameClips::doorOpen},
    {"slimJimBeep", &GameClips::slimJimBeep},
    {"slimJimFound", &GameClips::slimJimFound},
    {"windowBreak", &GameClips::windowBreak},
    {"sliderHit", &GameClips::sliderHit},
    {"sliderMiss", &GameClips::sliderMiss},
    {"sliderUnlock", &GameClips::sliderUnlock},
    {"sliderFinalClick", &GameClips::sliderFinalClick},
    {"screwTurn", &GameClips::screwTurn},
    {"screwOut", &GameClips::screwOut},
    {"leverCreak", &GameClips::leverCreak},
    {"lidPop", &GameClips::lidPop},
    {"ignitionJam", &GameClips::ignitionJam},
    {"torchIdle", &GameClips::torchIdle},
    {"torchCut", &GameClips::torchCut},
    {"clampSnap", &GameClips::clampSnap},
    {"dialTick", &GameClips::dialTick},
    {"ringClick", &GameClips::ringClick},
    {"ringUnlock", &GameClips::ringUnlock},
    {"buttonPress", &GameClips::buttonPress},
    {"switchFlip", &GameClips::switchFlip},
    {"switchEffect", &GameClips::switchEffect},
    {"fuseRemove", &GameClips::fuseRemove},
    {"fuseSeat", &GameClips::fuseSeat},
    {"hatch", &GameClips::hatch},
    {"chipPull", &GameClips::chipPull},
    {"chipSeat", &GameClips::chipSeat},
    {"pipeTurn", &GameClips::pipeTurn},
    {"pipePower", &GameClips::pipePower},
    {"pipesComplete", &GameClips::pipesComplete},
    {"cableCut", &GameClips::cableCut},
    {"cableSpark", &GameClips::cableSpark},
    {"engineStart", &GameClips::engineStart},
    {"engineIdle", &GameClips::engineIdle},
    {"engineRev", &GameClips::engineRev},
    {"engineLaunch", &GameClips::engineLaunch},
    {"garageAmbience", &GameClips::garageAmbience},
};

}  // namespace

std::vector<engine::AudioClipPtr> GameClips::All() const {
    std::vector<engine::AudioClipPtr> all;
    all.reserve(std::size(kFields));
    for (const auto& [name, field] : kFields)
        all.push_back(this->*field);
    return all;
}

// Compares the text with the rows in turn, case included, so "dooropen" does not find doorOpen.
// The result refers to a member of this object, so it must not be kept longer than the object
// itself.
const engine::AudioClipPtr& GameClips::ByName(std::string_view name) const {
    for (const auto& [fieldName, field] : kFields) {
        if (fieldName == name)
            return this->*field;
    }
    throw std::out_of_range("no game clip is called '" + std::string(name) + "'");
}

std::vector<engine::AudioClipPtr> GameClips::MusicClips() const {
    return {gameMusic, getawayMusic};
}

// Holds five of the nine interface clips; tap, button, cash and missionWon are left out. Callers
// go by position, so a clip inserted before the end would shift the later indexes.
std::vector<engine::AudioClipPtr> GameClips::UIClips() const {
    return {purchase, uiClick, uiTap, startScreenClose, upgradeReveal};
}

GameClips BuildGameClips() {
    GameClips clips;
    clips.gameMusic = BuildGameMusic();
    clips.getawayMusic = BuildGetawayMusic();
    BuildInterfaceClips(clips);
    BuildHeistClips(clips);
    BuildPuzzleClips(clips);
    BuildVehicleClips(clips);
    return clips;
}

const GameClips& SharedGameClips() {
    // The language runs this initialiser once, even when several threads arrive together, and the
    // first caller waits for the whole composition. If it throws, nothing is kept and the next
    // call starts over.
    static const GameClips clips = BuildGameClips();
    return clips;
}

}  // namespace content
