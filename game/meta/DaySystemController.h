#pragma once

#include "engine/base/Connection.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEvents.h"

namespace game {

class DaySystemView;
struct DayPatternConfig;

// Groups the missions into days: every won mission fills a pip of the day, the last pip
// completes it and moves on to the next day, and half-way through a day the next brief gets a
// VIP job. The day and its filled pips are kept in the preferences.
class DaySystemController : public engine::Component {
public:
    // Authored.
    engine::Handle<DaySystemView> view;
    const DayPatternConfig* dayPatternConfig = nullptr;

    // Run time.
    int currDay = 1;
    int maxPips = 0;  // missions of the current day; 0 until first resolved
    int pipCompletedCounter = 0;

    // Once per scene, by the game manager before it subscribes to the bus itself, so that the
    // day is counted before the game manager handles a result.
    void Init();
    void OnDestroy() override { gameOverSubscription_.Disconnect(); }

    // Shows as many pips as the current day has missions, all empty.
    void ResolvePips();
    // The day numbers and the filled pips from the preferences.
    void RefreshView();

    void OnGameOver(const GameEvents::GameOver& msg);

private:
    // "CompletedPips" as a count from 0 to the day's missions; anything else is reported.
    int StoredPips();

    engine::Connection gameOverSubscription_;
};

}  // namespace game
