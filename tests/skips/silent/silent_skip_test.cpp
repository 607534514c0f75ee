// Not built: the skip check's own fixture, a skip that gives no reason.
TEST(Silent, Skips) { GTEST_SKIP(); }
