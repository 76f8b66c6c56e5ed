/*
 * Pins down the shared random source by seeding it and drawing from it. The same seed must replay
 * the same mixture of integers, floats and identifiers, and ranges must keep their documented
 * ends: open at the top for integers, closed for floats. The generator is one global state, so the
 * order of draws matters and each test seeds it first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/Random.h"

using engine::Random;

namespace {

TEST(RandomTest, SeedReplaysTheSameSequence)
{
    // Mixes the kinds of draw, so the replay also fails if one of them, such as the identifier,
    // takes its bits from another source.
    auto draw = [] {
        std::vector<std::string> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(std::to_string(Random::Range(0, 1000)));
            values.push_back(std::to_string(Random::Range(-1.0f, 1.0f)));
        }
        values.push_back(Random::NewGuid(true));
        return values;
    };
    Random::Seed(1234);
    auto first = draw();
    Random::Seed(1234);
    EXPECT_EQ(draw(), first);
    Random::Seed(1235);
    EXPECT_NE(draw(), first);
}

TEST(RandomTest, IntegerRangesAreHalfOpenAndEmptyRangesAnswerMin)
{
    Random::Seed(7);
    struct Case {
        int min, max;
    };
    // An empty or reversed range answers min: (7, 3) gives 7. The INT_MAX to INT_MIN case must not
    // trip over its own width.
    for (Case c : {Case{5, 5}, Case{7, 3}, Case{INT_MAX, INT_MIN}})
        EXPECT_EQ(Random::Range(c.min, c.max), c.min) << c.min << ".." << c.max;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(-4, -3), -4);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // With 2000 draws over six values, missing one by chance is practically impossible.
    EXPECT_EQ(seen.size(), 6u);  // every value of the range comes up, the upper end never

    for (int i = 0; i < 1000; ++i) {
        // The width here is 4294967295, too large for an int, so it has to be computed in a wider
        // or unsigned type.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, FloatRangesAreClosed)
{
    Random::Seed(9);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 2000; ++i) {
        float v = Random::Range(-1.0f, 3.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 3.0f);
        float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

TEST(RandomTest, GuidsHaveTheVersionFourForm)
{
    Random::Seed(11);
    std::string hyphenated = Random::NewGuid(true);
    ASSERT_EQ(hyphenated.size(), 36u);
    for (size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(hyphenated[i], '-');
    EXPECT_EQ(hyphenated[14], '4');
    // The variant digit has the bits 10xx, which leaves 8, 9, a or b.
    EXPECT_NE(std::string("89ab").find(hyphenated[19]), std::string::npos);

    std::string plain = Random::NewGuid(false);
    ASSERT_EQ(plain.size(), 32u);
    EXPECT_EQ(plain.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(plain, Random::NewGuid(false));
}

}  // namespace
