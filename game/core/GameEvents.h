#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "game/core/LevelCars.h"
#include "game/core/MessageBroker.h"
#include "game/core/OnBoardingType.h"
#include "game/core/PenaltyType.h"
#include "game/core/StepTypes.h"
#include "game/core/ToolType.h"

namespace engine {
struct Sprite;
class GameObject;
}  // namespace engine

namespace game {

class Car;
class Cable;
class CrewMember;

namespace detail {
template <class T, class... List>
inline constexpr bool kIsOneOf = (std::is_same_v<T, List> || ...);
}  // namespace detail

// The game's message bus: every subsystem publishes and receives the records below through it.
// Static by design: its broker lives from Init to Dispose, one load of the game scene.
//
//   GameEvents::Subscribe<GameEvents::Reset>(*this, &Fuses::OnReset);
//   GameEvents::Receive<GameEvents::GameOver>()->Subscribe(this,
//   &GameManager::OnGameOver).Release();
//
// The first form ends with the component; the second lasts until Dispose but never calls back
// a destroyed owner. Delivery is synchronous, in subscription order, nested publications
// depth-first.
class GameEvents {
public:
    using GameObjectRef = engine::Handle<engine::GameObject>;
    using Amount = std::optional<std::int64_t>;

    // Audio switches.
    struct MuteMusic {};
    struct UnmuteMusic {};
    struct MuteEffect {};
    struct UnmuteEffect {};
    struct MuteAll {};
    struct UnmuteAll {};

    // Wallet; an absent amount leaves that currency alone.
    struct AddToWallet {
        Amount standard;
        Amount premium;
    };
    struct SubstractFromWallet {
        Amount standard;
        Amount premium;
    };
    struct UpdatedWallet {
        Amount standard;
        Amount premium;
    };
    struct UpdateCash {
        std::int64_t prevCurrency = 0;
        std::int32_t newCurrency = 0;
    };

    // Screens and mission start.
    struct OpenSettings {};
    struct StartScreenClosed {};
    struct CarSelected {
        const engine::Template* car = nullptr;  // template whose root carries a Car
        LevelCars missionData;
        std::int32_t carColor = 0;
        std::int32_t carReward = 0;
    };
    struct MissionBriefClosed {
        LevelCars missionData;
    };
    struct SetExtraCashData {
        std::int32_t baseCash = 0;
    };

    // Player arrivals and phase completions.
    struct ReachedWheel {};
    struct ReachedDoor {};
    struct ReachedBoxLid {};
    struct ReachedCableBox {};
    struct ReachedIgnition {};
    struct WheelFixed {};
    struct CarUnlocked {};
    struct DoorHacked {};
    struct DoorOpened {};
    struct LidRemoved {
        OpenLidStepType lidType = OpenLidStepType::None;
    };
    struct BoxPhaseFinished {};
    struct TurnOffWheel {};
    struct IgnitionStepComplete {};
    struct GameOver {
        bool win = false;
    };
    struct ToolRequirement {
        ToolType tool = ToolType::None;
    };

    // Hotwire steps.
    struct InteractablePressed {
        GameObjectRef objPressed;
    };
    struct HackButtonPressed {
        std::int32_t id = 0;
        GameObjectRef answerGO;
    };
    struct SwitchToggled {
        GameObjectRef answerGO;
        bool state = false;
    };
    struct ReplacedFuse {
        GameObjectRef answerGO;
    };
    struct ChangedChip {
        GameObjectRef answerGO;
    };
    struct PipesConnected {
        GameObjectRef answerGO;
    };
    struct EndPipeConnected {};
    struct SetPipeDifficulty {
        Difficulty pipeDiff = Difficulty::Beginner;
    };
    struct CutCable {
        engine::Handle<Cable> answerCable;
    };
    struct CablesTouched {};
    struct Reset {};
    struct WrongAnswer {
        PenaltyType penalty = PenaltyType::small;
    };
    struct UnscrewedScrew {};
    struct ChipOBStepIncrease {
        std::int32_t step = 0;
    };

    struct RingHackEvents {
        // levelCount is the ring hack's Difficulty value: the number of rounds.
        struct Settings {
            std::int32_t levelCount = 0;
        };
        struct levelAccessed {
            std::int32_t lvl = 0;
        };
        struct Complete {};
    };

    struct OBEvents {
        struct OnBoardingTrigger {
            OnBoardingType type = OnBoardingType::StartMission;
        };
    };
    struct FinishBlowtorchOB {};
    struct ShowMessage {};

    // Days, progress and the level-complete screens.
    struct DayCompleted {
        std::int32_t day = 0;
    };
    struct EnableVIP {};
    struct ProgressBarFilled {
        const engine::Sprite* unlockIcon = nullptr;
        // The unlock the bar filled for, as unlocks.json names it, for the toast to say.
        std::string unlockName;
    };
    struct UpdateProgress {
        bool isBonus = false;
    };
    struct ContinueEndSequence {};
    struct CashViewClose {};
    struct LevelComplete1Closed {};
    struct SetStreetView {};
    struct MovePlayerToGarage {};
    struct ShowExtraCashView {};
    struct ShowHomeView {};
    struct ShowTopView {};
    struct HideTopView {};
    struct OpenGarageMenu {};
    struct OpenCollectionMenu {};
    struct OpenCrewMenu {};
    struct FadeIn {};
    struct FadeOut {};
    struct EnableGarageBadge {};
    struct DisableGarageBadge {};
    struct EnableCollectionBadge {};

    // Declared for completeness; nothing publishes them.
    struct BreakInStep {
        BreakInStepType type = BreakInStepType::None;
    };
    struct EnableSettings {};
    struct TryToCutCableAnswer {
        bool canCut = false;
        GameObjectRef answerGO;
    };
    struct Crew {
        struct Register {
            engine::Handle<CrewMember> member;
        };
    };
    struct JoinedCables {
        GameObjectRef answerGO;
    };
    struct TryToCutCableQuestion {
        GameObjectRef answerGO;
    };
    struct HackingCompleted {};

    GameEvents() = delete;

    // ---- One attempt at the mission, and its one result
    //
    // The bus decides when an attempt is over: the first GameOver published on it is the
    // attempt's result. From that moment, before any subscriber has heard that GameOver, the bus
    // drops every record of the attempt (kAttemptRecord: the arrivals, the phase and step
    // completions, the ring-hack events, any later GameOver), whoever publishes it. So work
    // still in flight when the mission ends (a success sequence, a slim jim pull, an engine
    // button, a lid being levered off) finishes into nothing: it cannot win the mission
    // afterwards, count a pip, move the mission index, fill the collection or send a phase
    // event. An attempt begins with a new bus (the game scene makes one for every mission) and
    // with every MissionBriefClosed, the start of a mission ("Level Started" follows it).
    //
    // Anyone may end the attempt, e.g. a pause panel's quit as a loss:
    //   GameEvents::EndAttempt(false);
    // Publishes GameOver{win} when the attempt has no result yet; true when this call decided.
    static bool EndAttempt(bool win);
    // The attempt has its result (or there is no bus to carry one).
    static bool AttemptOver() { return !broker_ || broker_->attemptOver; }

    // The records of the attempt in play: none of them is carried once it has its result.
    // The brief, the getaway, the screens, the hints and the praise messages are not part of it.
    template <class T>
    static constexpr bool kAttemptRecord = detail::kIsOneOf<
        T, ReachedWheel, ReachedDoor, ReachedBoxLid, ReachedCableBox, ReachedIgnition, WheelFixed,
        CarUnlocked, DoorHacked, DoorOpened, LidRemoved, BoxPhaseFinished, TurnOffWheel,
        IgnitionStepComplete, GameOver, ToolRequirement, InteractablePressed, HackButtonPressed,
        SwitchToggled, ReplacedFuse, ChangedChip, PipesConnected, EndPipeConnected,
        SetPipeDifficulty, CutCable, CablesTouched, Reset, WrongAnswer, UnscrewedScrew,
        ChipOBStepIncrease, RingHackEvents::Settings, RingHackEvents::levelAccessed,
        RingHackEvents::Complete, FinishBlowtorchOB, JoinedCables, HackingCompleted>;

    // Makes a new, empty broker (replacing any held).
    static void Init();
    // Ends every subscription and drops the broker; safe without one, and from inside a handler.
    static void Dispose();
    static bool IsInitialized() { return broker_ != nullptr; }

    // Hands `msg` to every current subscriber of T before returning; dropped without a broker.
    template <class T>
    static void Publish(const T& msg) {
        Broker* broker = broker_.get();
        if (!broker)
            return;
        if constexpr (kAttemptRecord<T>) {
            if (broker->attemptOver)
                return;
            // Decided before the first subscriber hears it: whatever its handlers set off
            // belongs to an attempt that is over.
            if constexpr (std::is_same_v<T, GameOver>)
                broker->attemptOver = true;
        }
        if constexpr (std::is_same_v<T, MissionBriefClosed>)
            broker->attemptOver = false;
        Publishing scope;
        broker->Publish(msg);
    }

    // The stream of T records; empty without a broker. Subscribe on it in the same line.
    template <class T>
    static Stream<T> Receive() {
        if (!broker_)
            return Stream<T>();
        return broker_->Receive<T>();
    }

    // Subscribes the component `owner` to T for its own lifetime: a method of it, or a closure
    // taking the record by const& or nothing. Throws without a broker.
    template <class T, class C, class F>
    static void Subscribe(C& owner, F&& handler) {
        static_assert(std::is_base_of_v<engine::Component, C>, "the owner is a component");
        if constexpr (std::is_member_function_pointer_v<std::decay_t<F>>)
            owner.KeepForLifetime(Receive<T>()->Subscribe(&owner, handler));
        else
            owner.KeepForLifetime(Receive<T>()->Subscribe(std::forward<F>(handler)));
    }

private:
    using Catalogue = MessageBroker<
        MuteMusic, UnmuteMusic, MuteEffect, UnmuteEffect, MuteAll, UnmuteAll, AddToWallet,
        SubstractFromWallet, UpdatedWallet, UpdateCash, OpenSettings, StartScreenClosed,
        CarSelected, MissionBriefClosed, SetExtraCashData, ReachedWheel, ReachedDoor, ReachedBoxLid,
        ReachedCableBox, ReachedIgnition, WheelFixed, CarUnlocked, DoorHacked, DoorOpened,
        LidRemoved, BoxPhaseFinished, TurnOffWheel, IgnitionStepComplete, GameOver, ToolRequirement,
        InteractablePressed, HackButtonPressed, SwitchToggled, ReplacedFuse, ChangedChip,
        PipesConnected, EndPipeConnected, SetPipeDifficulty, CutCable, CablesTouched, Reset,
        WrongAnswer, UnscrewedScrew, ChipOBStepIncrease, RingHackEvents::Settings,
        RingHackEvents::levelAccessed, RingHackEvents::Complete, OBEvents::OnBoardingTrigger,
        FinishBlowtorchOB, ShowMessage, DayCompleted, EnableVIP, ProgressBarFilled, UpdateProgress,
        ContinueEndSequence, CashViewClose, LevelComplete1Closed, SetStreetView, MovePlayerToGarage,
        ShowExtraCashView, ShowHomeView, ShowTopView, HideTopView, OpenGarageMenu,
        OpenCollectionMenu, OpenCrewMenu, FadeIn, FadeOut, EnableGarageBadge, DisableGarageBadge,
        EnableCollectionBadge, BreakInStep, EnableSettings, TryToCutCableAnswer, Crew::Register,
        JoinedCables, TryToCutCableQuestion, HackingCompleted>;

    struct Broker : Catalogue {
        bool attemptOver = false;
    };

    // A broker disposed or replaced while a publication runs is kept until the outermost
    // publication returns, so the loops still walking its channels stay valid.
    struct Publishing {
        Publishing() { ++depth_; }
        Publishing(const Publishing&) = delete;
        Publishing& operator=(const Publishing&) = delete;
        ~Publishing() {
            if (--depth_ == 0 && !retired_.empty())
                ReleaseRetired();
        }
    };

    static void Retire(std::unique_ptr<Broker> broker);
    static void ReleaseRetired();

    static std::unique_ptr<Broker> broker_;
    static std::vector<std::unique_ptr<Broker>> retired_;
    static int depth_;
};

}  // namespace game
