/*
 * Checks a set of ids that lists them in the order they were added, and that neither order nor
 * membership suffers when many removals make it compact its storage.
 */
#include "scriptapi/ordered_id_set.h"

#include <gtest/gtest.h>

namespace orn::scriptapi {
namespace {

using Ids = std::vector<int32_t>;

TEST(OrderedIdSet, KeepsFirstAddedOrderThroughRemovalsReaddsAndCompaction) {
    OrderedIdSet set;
    for (int32_t id : {5, 1, 9, 1, 7}) set.add(id);
    EXPECT_EQ(set.ids(), (Ids{5, 1, 9, 7})) << "a second add keeps the first place";
    EXPECT_TRUE(set.remove(1));
    EXPECT_FALSE(set.remove(1));
    EXPECT_FALSE(set.contains(1));
    EXPECT_TRUE(set.add(1));
    EXPECT_EQ(set.ids(), (Ids{5, 9, 7, 1})) << "a removed id comes back at the end";

    // Enough removals to compact the left-behind slots, some ids re-added on the way.
    for (int32_t id = 100; id < 200; ++id) set.add(id);
    // Removes 90 of the 104 listed ids, leaving the ten multiples of ten among these hundred.
    for (int32_t id = 100; id < 200; ++id)
        if (id % 10 != 0) set.remove(id);
    set.remove(9);
    set.add(9);
    EXPECT_FALSE(set.add(150)) << "still listed";
    // 151 was removed above, so unlike 150 it is added anew and goes last, behind 9.
    set.add(151);
    Ids expected{5, 7, 1};
    for (int32_t id = 100; id < 200; id += 10) expected.push_back(id);
    expected.push_back(9);
    expected.push_back(151);
    EXPECT_EQ(set.ids(), expected);
    EXPECT_EQ(set.size(), expected.size());
    for (int32_t id : expected) EXPECT_TRUE(set.contains(id)) << id;
    EXPECT_FALSE(set.contains(101));
}

}  // namespace
}  // namespace orn::scriptapi
