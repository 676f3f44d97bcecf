#include "game/meta/DaySystemController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/meta/DayPatternConfig.h"
#include "game/meta/DaySystemView.h"

namespace game {

namespace {

// Half the day's missions, rounded down, are won when the VIP job is offered.
int VIPPips(int missionsPerDay) {
    return missionsPerDay / 2;
}

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
    if (label)
        label->text = std::move(text);
}

}  // namespace

void DaySystemController::Init() {
    currDay = ReadPref(engine().prefs(), PrefKeys::CurrentDay);
    if (currDay < 1) {
        // A hand-edited file: play on from the first day and leave the stored value alone until
        // a day is completed.
        engine().log.Error("day system: preference " + std::string(PrefKeys::CurrentDay.name) +
                           " is " + std::to_string(currDay) +
                           ", not a day number from 1; counting day 1");
        currDay = 1;
    }
    // Once per scene; a second call must not count every win twice.
    gameOverSubscription_ = GameEvents::Receive<GameEvents::GameOver>()->Subscribe(
        this, &DaySystemController::OnGameOver);
    if (!dayPatternConfig || dayPatternConfig->dayPatterns.empty())
        engine().log.Error("day system: no day patterns are authored; the day never completes");
    ResolvePips();
    RefreshView();
}

void DaySystemController::ResolvePips() {
    if (view) {
        for (const engine::Handle<engine::Image>& pip : view->dayPips) {
            if (!pip)
                continue;
            pip->sprite = view->pipIncompleteSprite;
            pip->gameObject().SetActive(false);
        }
    }
    if (!dayPatternConfig || dayPatternConfig->dayPatterns.empty())
        return;
    const auto& patterns = dayPatternConfig->dayPatterns;
    const auto covering = std::find_if(
        patterns.begin(), patterns.end(),
        [this](const DayPattern& p) { return p.fromDay <= currDay && currDay <= p.toDay; });
    if (covering != patterns.end())
        maxPips = covering->missionsPerDay;
    // Past every pattern a running scene keeps the day it had; a fresh one takes the last.
    if (maxPips == 0)
        maxPips = patterns.back().missionsPerDay;

    if (!view)
        return;
    const int shown = std::min<int>(maxPips, static_cast<int>(view->dayPips.size()));
    if (shown < maxPips) {
        engine().log.Error("day system: the day view has " + std::to_string(view->dayPips.size()) +
                           " pips for a day of " + std::to_string(maxPips) + " missions");
    }
    for (int i = 0; i < shown; ++i) {
        if (const engine::Handle<engine::Image>& pip = view->dayPips[static_cast<std::size_t>(i)])
            pip->gameObject().SetActive(true);
    }
    view->CentrePips();
}

void DaySystemController::RefreshView() {
    pipCompletedCounter = StoredPips();
    if (!view)
        return;
    SetText(view->currentDayTitle, "DAY " + std::to_string(currDay));
    SetText(view->currentDayText, std::to_string(currDay));
    SetText(view->nextDayText, std::to_string(std::int64_t{currDay} + 1));
    const int filled = std::min<int>(pipCompletedCounter, static_cast<int>(view->dayPips.size()));
    for (int i = 0; i < filled; ++i) {
        if (const engine::Handle<engine::Image>& pip = view->dayPips[static_cast<std::size_t>(i)])
            pip->sprite = view->pipCompleteSprite;
    }
}

void DaySystemController::OnGameOver(const GameEvents::GameOver& msg) {
    if (!msg.win)
        return;
    engine::PrefsStore& prefs = engine().prefs();
    pipCompletedCounter = CountUp(StoredPips());
    WritePref(prefs, PrefKeys::CompletedPips, pipCompletedCounter);

    // At or past the last pip: a day that has lost missions to a content update, or a
    // hand-edited count, still completes instead of waiting for a pip it can never reach.
    if (maxPips > 0 && pipCompletedCounter >= maxPips) {
        GameEvents::Publish(GameEvents::DayCompleted{currDay});
        if (currDay < std::numeric_limits<int>::max())
            currDay += 1;
        WritePref(prefs, PrefKeys::CompletedPips, 0);
        WritePref(prefs, PrefKeys::CurrentDay, currDay);
        ResolvePips();
        RefreshView();
    }
    ResolvePips();
    RefreshView();

    // A completed day leaves the counter at 0: a day of one mission offers the job every time.
    if (pipCompletedCounter == VIPPips(maxPips))
        GameEvents::Publish(GameEvents::EnableVIP{});
}

int DaySystemController::StoredPips() {
    const int stored = ReadPref(engine().prefs(), PrefKeys::CompletedPips);
    if (stored < 0) {
        engine().log.Error("day system: preference " + std::string(PrefKeys::CompletedPips.name) +
                           " is " + std::to_string(stored) + ", not a count; counting 0");
        return 0;
    }
    if (maxPips > 0 && stored > maxPips) {
        engine().log.Warning("day system: preference " + std::string(PrefKeys::CompletedPips.name) +
                             " is " + std::to_string(stored) + ", more than the " +
                             std::to_string(maxPips) + " missions of day " +
                             std::to_string(currDay) + "; the next win completes the day");
        return maxPips;
    }
    return stored;
}

}  // namespace game
