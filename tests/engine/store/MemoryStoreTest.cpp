// The in-memory store used by tests and tools.
#include <gtest/gtest.h>

#include "engine/store/MemoryStore.h"

using engine::MemoryStore;
using engine::StoreGroup;

TEST(MemoryStore, ValuesDefaultsAndTypeMismatch) {
    MemoryStore store;
    EXPECT_EQ(store.GetInt("a", 4), 4);
    store.SetInt("a", 1);
    store.SetString("b", "text");
    EXPECT_EQ(store.GetInt("a"), 1);
    // Reading a value as the other type gives the caller's default, with no conversion.
    EXPECT_EQ(store.GetString("a", "d"), "d");
    EXPECT_EQ(store.GetInt("b", 9), 9);
    EXPECT_TRUE(store.HasKey("b"));
    // Only the two sets count as writes; the reads, including the one of a missing key, do not.
    EXPECT_EQ(store.WriteCount(), 2);
    ASSERT_EQ(store.List().size(), 2u);
    EXPECT_EQ(store.List()[0].key, "a");
}

// The writes survive only when both groups commit. An inner group left without Commit spoils the
// outer one too, so even the outer write of coins = 1 goes back to 100.
TEST(MemoryStore, GroupsRollBackAndOnlyTheOutermostCommitCounts) {
    struct Case {
        const char* what;
        bool commitInner, commitOuter;
        bool keepsWrites;
    };
    for (const Case c :
         {Case{"both committed", true, true, true}, Case{"outer rolled back", true, false, false},
          Case{"inner rolled back", false, true, false}, Case{"none committed", false, false, false}}) {
        SCOPED_TRACE(c.what);
        MemoryStore store;
        store.SetInt("coins", 100);
        {
            StoreGroup outer(store);
            store.SetInt("coins", 1);
            {
                StoreGroup inner(store);
                store.SetString("unit", "tank");
                if (c.commitInner) inner.Commit();
            }
            if (c.commitOuter) outer.Commit();
        }
        // Checks one write from each level: coins was set in the outer group, unit in the inner
        // one.
        EXPECT_EQ(store.GetInt("coins"), c.keepsWrites ? 1 : 100);
        EXPECT_EQ(store.HasKey("unit"), c.keepsWrites);
    }
}
