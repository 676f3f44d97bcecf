/*
 * Composes the game's clip set in six numbered parts and hands it out whole, by name or as lists.
 * The atomic count next_ tells which parts are made: Step, the worker and Get each build the part
 * it names and then raise it, so work begun by one is carried on by the next. Start passes the
 * building to a thread, after which Step only reports progress and Get joins before returning the
 * clips. SharedGameClips goes through one bake for the whole program.
 */
#include "content/audio/GameClips.h"

#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// Follows the order of kFields, so a new field of GameClips also needs a row there to be listed
// here or found by ByName.
std::vector<engine::AudioClipPtr> GameClips::All() const {
    std::vector<engine::AudioClipPtr> all;
    all.reserve(std::size(kFields));
    for (const auto& [name, field] : kFields)
        all.push_back(this->*field);
    return all;
}

// Compares the exact text, case included, row by row. The reference points into this GameClips and
// lasts no longer than it does.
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

std::vector<engine::AudioClipPtr> GameClips::UIClips() const {
    return {purchase, uiClick, uiTap, startScreenClose, upgradeReveal};
}

GameClips BuildGameClips() {
    GameClipsBake bake;
    while (!bake.Step()) {
    }
    // Get returns a reference into the local bake, so the set is copied out before the bake is
    // destroyed.
    return bake.Get();
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
const bool GameClipsBake::kWorker = false;
// Empty, but the type must be complete where the constructor and destructor below deal with the
// unique_ptr to it.
struct GameClipsBake::Worker {};
#else
const bool GameClipsBake::kWorker = true;
struct GameClipsBake::Worker {
    std::thread thread;
};
#endif

GameClipsBake::GameClipsBake() = default;

GameClipsBake::~GameClipsBake() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    if (worker_ && worker_->thread.joinable())
        worker_->thread.join();
#endif
}

void GameClipsBake::BuildPart(int part) {
    switch (part) {
        case 0:
            clips_.gameMusic = BuildGameMusic();
            break;
        case 1:
            clips_.getawayMusic = BuildGetawayMusic();
            break;
        case 2:
            BuildInterfaceClips(clips_);
            break;
        case 3:
            BuildHeistClips(clips_);
            break;
        case 4:
            BuildPuzzleClips(clips_);
            break;
        default:
            // Takes part 5, the last below kParts; a further part needs its own case and a higher
            // kParts.
            BuildVehicleClips(clips_);
            break;
    }
}

void GameClipsBake::Start() {
    if (started_ || done() || !kWorker)
        return;
    // Set before the thread exists, so that no later Step builds a part alongside the worker. The
    // flag is a plain bool: call Start and Step from the same thread.
    started_ = true;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    worker_ = std::make_unique<Worker>();
    // Only the worker touches the clips and the count until it is joined.
    worker_->thread = std::thread([this] {
        // Picks up where Step left off: after two Steps next_ is 2, and the worker makes parts 2
        // to 5.
        for (int part = next_.load(); part < kParts; ++part) {
            BuildPart(part);
            // The release pairs with the acquire in done(), so a thread that sees 6 also sees the
            // finished clips.
            next_.store(part + 1, std::memory_order_release);
        }
#if defined(__GLIBC__)
        // The worker's own heap keeps the pages of the samples composed in floats; they are
        // given back, not held for the rest of the run.
        malloc_trim(0);
#endif
    });
#endif
}

bool GameClipsBake::Step() {
    if (!started_ && !done()) {
        const int part = next_.load();
        BuildPart(part);
        next_.store(part + 1);
    }
    return done();
}

const GameClips& GameClipsBake::Get() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // After the join a thread is no longer joinable, so later calls to Get pass straight through.
    if (worker_ && worker_->thread.joinable())
        worker_->thread.join();
#endif
    // Does nothing after a worker has finished, as next_ is then 6. Without one, a Get after two
    // Steps makes parts 2 to 5 here.
    for (int part = next_.load(); part < kParts; ++part) {
        BuildPart(part);
        next_.store(part + 1);
    }
    return clips_;
}

GameClipsBake& SharedGameClipsBake() {
    // Constructed on the first call; its destructor at program exit joins a worker still running.
    static GameClipsBake bake;
    return bake;
}

const GameClips& SharedGameClips() {
    return SharedGameClipsBake().Get();
}

}  // namespace content
