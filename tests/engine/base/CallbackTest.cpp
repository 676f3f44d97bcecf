#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

#include "engine/base/Callback.h"

using engine::Callback;

// Each kind of closure is called, moved and destroyed exactly once, in place or on the heap.
TEST(Callback, CallsMovesAndDestroysEveryKindOfClosure) {
    auto alive = std::make_shared<int>(0);
    int sum = 0;
    {
        Callback<int> plain([&sum](int v) { sum += v; });
        Callback<int> owning([alive, &sum](int v) { sum += v * 10; });
        std::array<long, 8> big{};
        Callback<int> large([alive, big, &sum](int v) mutable {
            big[0] += v;
            sum += static_cast<int>(big[0]) * 100;
        });
        EXPECT_EQ(alive.use_count(), 3);
        Callback<int> movedPlain = std::move(plain);
        Callback<int> movedOwning = std::move(owning);
        Callback<int> movedLarge = std::move(large);
        EXPECT_EQ(alive.use_count(), 3);
        movedPlain(1);
        movedOwning(2);
        movedLarge(3);
        movedLarge(1);
        EXPECT_EQ(sum, 1 + 20 + 300 + 400);
        movedOwning = std::move(movedLarge);  // the owning closure goes, the large one moves
        EXPECT_EQ(alive.use_count(), 2);
        movedOwning(1);
        EXPECT_EQ(sum, 721 + 500);
    }
    EXPECT_EQ(alive.use_count(), 1);
}
