/*
 * Tests a wallet that keeps two 64-bit balances, stores them as decimal text in preferences and
 * changes them in response to published events. The fixture supplies in-memory preferences, a
 * quiet log and a subscriber that collects every wallet update, so a test can compare the balance
 * in memory, the stored text and the echoed events. Balances are read at Init, after which add and
 * subtract events alter and save them. The checks right after each publish rely on handlers having
 * run before Publish returns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/LogCapture.h"
#include "engine/prefs/MemoryPrefs.h"
#include "game/core/GameEvents.h"
#include "game/core/Wallet.h"

using namespace game;

namespace {

struct WalletTest : ::testing::Test {
    engine::MemoryPrefs prefs;
    engine::Log log;
    std::vector<GameEvents::UpdatedWallet> updates;

    void SetUp() override {
        log.SetConsole(false);
        // The event hub has to be initialised before the subscription below and before a wallet's
        // Init. Wallets are locals of the test body, so they are destroyed before TearDown
        // disposes of the hub.
        GameEvents::Init();
        GameEvents::Receive<GameEvents::UpdatedWallet>()
            ->Subscribe([this](const GameEvents::UpdatedWallet& m) { updates.push_back(m); })
            .Release();
    }
    void TearDown() override { GameEvents::Dispose(); }

    // The marker text keeps a key that was never written distinct from one that holds an empty
    // string.
    std::string Stored(const char* key) { return prefs.GetString(key, "<absent>"); }
};

}  // namespace

TEST_F(WalletTest, FreshInstallStartsAtTheAuthoredDefaults) {
    Wallet wallet;
    wallet.defStandard = "250";
    wallet.Init(prefs, log);
    EXPECT_EQ(wallet.StandardCurrency(), 250);
    EXPECT_EQ(wallet.PremiumCurrency(), 0);
    EXPECT_EQ(Stored("StandardCurrency"), "<absent>");  // reading writes nothing
}

TEST_F(WalletTest, AddingOneCurrencyStoresBothAndPublishesNothing) {
    // Nine billion does not fit in 32 bits, so this also shows that loading, adding and saving all
    // keep the full 64-bit width.
    prefs.SetString("StandardCurrency", "9000000000");
    prefs.SetString("PremiumCurrency", "7");
    Wallet wallet;
    wallet.Init(prefs, log);
    GameEvents::Publish(GameEvents::AddToWallet{std::int64_t{500}, std::nullopt});
    EXPECT_EQ(wallet.StandardCurrency(), 9000000500);
    EXPECT_EQ(wallet.PremiumCurrency(), 7);
    EXPECT_EQ(Stored("StandardCurrency"), "9000000500");
    EXPECT_EQ(Stored("PremiumCurrency"), "7");
    EXPECT_TRUE(updates.empty());
}

TEST_F(WalletTest, SubtractingPastZeroLeavesANegativeBalanceAndEchoesTheAmounts) {
    prefs.SetString("StandardCurrency", "100");
    prefs.SetString("PremiumCurrency", "10");
    Wallet wallet;
    wallet.Init(prefs, log);
    // The echo must see the new balance in memory but not yet in the store.
    std::vector<std::string> seen;
    // The subtraction saves only after its update has been published: with 100 stored and 250
    // taken, the subscriber sees -150 in memory and still 100 in the store.
    GameEvents::Receive<GameEvents::UpdatedWallet>()
        ->Subscribe([&] {
            seen.push_back(std::to_string(wallet.StandardCurrency()) + "/" +
                           Stored("StandardCurrency"));
        })
        .Release();

    GameEvents::Publish(GameEvents::SubstractFromWallet{std::int64_t{250}, std::nullopt});
    EXPECT_EQ(wallet.StandardCurrency(), -150);
    EXPECT_EQ(Stored("StandardCurrency"), "-150");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].standard, std::optional<std::int64_t>(250));
    EXPECT_FALSE(updates[0].premium.has_value());
    // This comparison must come before the second publish, which would make the same subscriber
    // append another entry.
    EXPECT_EQ(seen, std::vector<std::string>{"-150/100"});

    // Only the currency named in the event changes. Premium goes from 10 to 6, standard stays at
    // -150, and the update carries the amount taken, 4, not the new balance.
    GameEvents::Publish(GameEvents::SubstractFromWallet{std::nullopt, std::int64_t{4}});
    EXPECT_EQ(wallet.PremiumCurrency(), 6);
    EXPECT_EQ(wallet.StandardCurrency(), -150);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_FALSE(updates[1].standard.has_value());
    EXPECT_EQ(updates[1].premium, std::optional<std::int64_t>(4));
}

TEST_F(WalletTest, ANegativeStoredBalanceReadsBack) {
    // This is the lowest 64-bit value. Its magnitude is one more than the largest positive value,
    // so a parser that read the digits first and negated them afterwards would overflow.
    prefs.SetString("StandardCurrency", "-9223372036854775808");
    Wallet wallet;
    wallet.Init(prefs, log);
    EXPECT_EQ(wallet.StandardCurrency(), INT64_MIN);
}

TEST_F(WalletTest, UnreadableTextIsLoggedAndKeptUntilThatBalanceChanges) {
    // The whole text must be a plain integer in range: trailing letters, a leading space, a plus
    // sign, a fraction and a number too large for 64 bits are all refused.
    for (const char* bad : {"12abc", "", " 5", "+5", "99999999999999999999", "1.5"}) {
        SCOPED_TRACE(bad);
        prefs.SetString("StandardCurrency", bad);
        prefs.SetString("PremiumCurrency", "3");
        engine::LogCapture capture(log);
        // The wallet lives for one pass only, so the previous one no longer reacts to events when
        // the next text is tried.
        Wallet wallet;
        wallet.defStandard = "40";
        wallet.Init(prefs, log);
        EXPECT_TRUE(capture.Contains(engine::Log::Level::Error, "\"StandardCurrency\""));
        EXPECT_EQ(wallet.StandardCurrency(), 40);

        // Premium changes and saves; the hand-edited standard text survives.
        GameEvents::Publish(GameEvents::AddToWallet{std::nullopt, std::int64_t{2}});
        wallet.SaveCurrency();
        EXPECT_EQ(Stored("StandardCurrency"), bad);
        EXPECT_EQ(Stored("PremiumCurrency"), "5");

        // A real change of the standard balance counts from the default and is stored.
        GameEvents::Publish(GameEvents::AddToWallet{std::int64_t{10}, std::nullopt});
        // The authored default 40 plus 10 gives 50, which replaces the unreadable text.
        EXPECT_EQ(Stored("StandardCurrency"), "50");
    }
}

TEST_F(WalletTest, DebugBalanceReplacesAndStores) {
    prefs.SetString("StandardCurrency", "oops");
    Wallet wallet;
    wallet.Init(prefs, log);
    // Setting a balance outright counts as a real change, so it overwrites the stored text even
    // though that text could not be read at Init.
    wallet.SetWalletBalance(5000000000);
    EXPECT_EQ(wallet.StandardCurrency(), 5000000000);
    EXPECT_EQ(Stored("StandardCurrency"), "5000000000");
}

TEST_F(WalletTest, ADestroyedWalletHearsNothing) {
    {
        Wallet wallet;
        wallet.Init(prefs, log);
    }
    GameEvents::Publish(GameEvents::AddToWallet{std::int64_t{1}, std::nullopt});
    EXPECT_EQ(Stored("StandardCurrency"), "<absent>");
}

TEST_F(WalletTest, BalancesStopAtTheirLimitsWithAWarning) {
    // Results are clamped instead of wrapping. For example, 9223372036854775000 plus 5000 would
    // pass the maximum by 4193 and so ends at 9223372036854775807. The last two rows show that the
    // sign of the amount matters: subtracting -1 raises the balance and adding -1 lowers it.
    const struct {
        const char* stored;
        bool add;
        std::int64_t amount;
        const char* after;
    } cases[] = {
        {"9223372036854775807", true, 150, "9223372036854775807"},
        {"9223372036854775000", true, 5000, "9223372036854775807"},
        {"-9223372036854775808", false, 1, "-9223372036854775808"},
        {"-9223372036854775800", false, 100, "-9223372036854775808"},
        // A negative amount the other way round.
        {"9223372036854775807", false, -1, "9223372036854775807"},
        {"-9223372036854775808", true, -1, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.add ? " + " : " - ") + std::to_string(c.amount));
        prefs.SetString("StandardCurrency", c.stored);
        engine::LogCapture capture(log);
        Wallet wallet;
        wallet.Init(prefs, log);
        if (c.add)
            GameEvents::Publish(GameEvents::AddToWallet{c.amount, std::nullopt});
        else
            GameEvents::Publish(GameEvents::SubstractFromWallet{c.amount, std::nullopt});
        EXPECT_EQ(std::to_string(wallet.StandardCurrency()), c.after);
        EXPECT_EQ(Stored("StandardCurrency"), c.after);
        // A clamp must be reported even when the balance does not move, as when 150 is added to a
        // balance already at the maximum.
        EXPECT_TRUE(capture.Contains(engine::Log::Level::Warning, "\"StandardCurrency\""));
    }
    // Near the limit but within it: plain arithmetic, nothing to say.
    prefs.SetString("StandardCurrency", "9223372036854775000");
    engine::LogCapture capture(log);
    Wallet wallet;
    wallet.Init(prefs, log);
    // 775000 plus 807 in the last six digits is 775807, exactly the maximum, so a limit check that
    // also fired on equality would log a warning here and fail.
    GameEvents::Publish(GameEvents::AddToWallet{std::int64_t{807}, std::nullopt});
    EXPECT_EQ(wallet.StandardCurrency(), INT64_MAX);
    EXPECT_TRUE(capture.Lines().empty());
}
