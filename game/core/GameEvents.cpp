/*
 * Manages the life of the bus's broker, which may be replaced or disposed of by a handler it is
 * still calling.
 */
#include "game/core/GameEvents.h"

#include <utility>

namespace game {

std::unique_ptr<GameEvents::Broker> GameEvents::broker_;
std::vector<std::unique_ptr<GameEvents::Broker>> GameEvents::retired_;
int GameEvents::depth_ = 0;

void GameEvents::Init() {
    Retire(std::move(broker_));
    broker_ = std::make_unique<Broker>();
}

void GameEvents::Dispose() {
    if (!broker_)
        return;
    broker_->EndAll();
    Retire(std::move(broker_));
}

bool GameEvents::EndAttempt(bool win) {
    if (AttemptOver())
        return false;
    Publish(GameOver{win});
    return true;
}

void GameEvents::Retire(std::unique_ptr<Broker> broker) {
    // At depth 0 no publication is using the broker, so it is not stored and dies with the
    // parameter.
    if (broker && depth_ > 0)
        retired_.push_back(std::move(broker));
}

void GameEvents::ReleaseRetired() {
    // Moved out first: a handler's closure destroyed here may itself touch the bus.
    auto retired = std::move(retired_);
    retired_.clear();
}

}  // namespace game
