#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/services/ServiceBackends.h"

namespace testutil {

// An analytics service that keeps what it is sent: the events' names and, at the same index,
// their parameters.
struct RecordingAnalytics : game::AnalyticsService {
    std::vector<std::string> events;
    std::vector<game::AnalyticsParams> params;

    void Send(const std::string& name, const game::AnalyticsParams& p) override {
        events.push_back(name);
        params.push_back(p);
    }
    // How many times the event was sent.
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
};

}  // namespace testutil
