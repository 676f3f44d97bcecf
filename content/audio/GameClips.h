#pragma once

#include <atomic>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

// Every sound of the game, composed in code at start-up. Content builders pick clips by field
// (`clips.doorUnlock`) or by the same name as text (`clips.ByName("doorUnlock")`); a clip's
// own name is its field name.
struct GameClips {
    // Music, looping.
    engine::AudioClipPtr gameMusic;
    engine::AudioClipPtr getawayMusic;

    // Interface.
    engine::AudioClipPtr purchase;          // an upgrade bought, a mission chosen
    engine::AudioClipPtr uiClick;           // a plain menu click
    engine::AudioClipPtr uiTap;             // a lighter menu tap
    engine::AudioClipPtr startScreenClose;  // the start screen opening onto the game
    engine::AudioClipPtr upgradeReveal;     // a garage upgrade's new objects popping in
    engine::AudioClipPtr tap;               // a touch on a part; play at pitch 0.9..1.1
    engine::AudioClipPtr button;            // a menu button
    engine::AudioClipPtr cash;              // a coin, for counters counting up
    engine::AudioClipPtr missionWon;        // the player's fanfare when the car is theirs

    // Door, window and slim jim.
    engine::AudioClipPtr doorUnlock;    // the click of the lock
    engine::AudioClipPtr doorOpen;      // the door unlatching and swinging
    engine::AudioClipPtr slimJimBeep;   // the detector's beep
    engine::AudioClipPtr slimJimFound;  // the lock reached
    engine::AudioClipPtr windowBreak;   // glass shattering

    // Slider hack: hit, miss, unlock, final click.
    engine::AudioClipPtr sliderHit;
    engine::AudioClipPtr sliderMiss;
    engine::AudioClipPtr sliderUnlock;
    engine::AudioClipPtr sliderFinalClick;

    // Screws, lid and the screwdriver.
    engine::AudioClipPtr screwTurn;    // ratcheting, 4.2 s: long enough for a whole unscrew
    engine::AudioClipPtr screwOut;     // the screw coming free
    engine::AudioClipPtr leverCreak;   // the screwdriver levering the lid
    engine::AudioClipPtr lidPop;       // the lid popping off
    engine::AudioClipPtr ignitionJam;  // the screwdriver jammed into the ignition

    // Blowtorch and wheel clamp.
    engine::AudioClipPtr torchIdle;  // looping
    engine::AudioClipPtr torchCut;   // looping
    engine::AudioClipPtr clampSnap;

    // Ring hack (dial).
    engine::AudioClipPtr dialTick;
    engine::AudioClipPtr ringClick;
    engine::AudioClipPtr ringUnlock;

    // Puzzle boxes: buttons, switches, fuses, chips, pipes.
    engine::AudioClipPtr buttonPress;  // play at pitch 0.9..1.1
    engine::AudioClipPtr switchFlip;
    engine::AudioClipPtr switchEffect;  // the zap with the switch's effect
    engine::AudioClipPtr fuseRemove;
    engine::AudioClipPtr fuseSeat;
    engine::AudioClipPtr hatch;
    engine::AudioClipPtr chipPull;
    engine::AudioClipPtr chipSeat;
    engine::AudioClipPtr pipeTurn;
    engine::AudioClipPtr pipePower;
    engine::AudioClipPtr pipesComplete;

    // Cables and the engine.
    engine::AudioClipPtr cableCut;
    engine::AudioClipPtr cableSpark;
    engine::AudioClipPtr engineStart;
    engine::AudioClipPtr engineIdle;  // the purr, looping
    engine::AudioClipPtr engineRev;
    engine::AudioClipPtr engineLaunch;
    engine::AudioClipPtr garageAmbience;  // looping

    // Every clip, in field order.
    std::vector<engine::AudioClipPtr> All() const;
    // Throws std::out_of_range naming the clip when no field has that name.
    const engine::AudioClipPtr& ByName(std::string_view name) const;

    // The music manager's lists: music 0 game, 1 getaway; interface 0 purchase, 1 click,
    // 2 tap, 3 start screen closing, 4 upgrade revealed.
    std::vector<engine::AudioClipPtr> MusicClips() const;
    std::vector<engine::AudioClipPtr> UIClips() const;
};

// Composes every clip afresh (about a tenth of a second; see bench/ClipsBench.cpp).
GameClips BuildGameClips();

// Composes the clip set in its parts (the two music loops, then the interface, heist, puzzle
// and vehicle sets) away from the frames: on a worker thread once started where the program
// has threads, else one part per Step, which the start-up scene calls once a frame. Each part
// makes its clips from its own seeds, so the samples are the same whichever thread made them
// and whenever. Get waits for the worker, or makes what is left there and then.
class GameClipsBake {
public:
    // Whether this build can make clips on a worker thread (a browser build without threads
    // cannot).
    static const bool kWorker;

    GameClipsBake();
    // Waits for the worker, if one is still making clips.
    ~GameClipsBake();
    GameClipsBake(const GameClipsBake&) = delete;
    GameClipsBake& operator=(const GameClipsBake&) = delete;

    // Starts the worker (where there are threads); later calls do nothing.
    void Start();
    // Without a worker, makes the next part here; true once every part is made (with one,
    // only says whether it has finished).
    bool Step();
    bool done() const { return next_.load(std::memory_order_acquire) == kParts; }
    // Every clip: waits for the worker, or makes the parts left here.
    const GameClips& Get();

private:
    static constexpr int kParts = 6;
    void BuildPart(int part);

    GameClips clips_;
    std::atomic<int> next_{0};  // the next part to make
    bool started_ = false;
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

// The bake behind SharedGameClips: the start-up scene starts it, so the clips are made while the
// splash shows.
GameClipsBake& SharedGameClipsBake();

// The clips every builder shares, composed once and never changed afterwards, so template
// builders that have no other way to reach content can still pick sounds.
const GameClips& SharedGameClips();

}  // namespace content
