#include "platform/base/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr uint32_t kTop = 0xFFFFFFFFu;

// Feeds chosen raw outputs, so the mapping of the extreme draws can be checked directly.
class ScriptedRandom : public Random {
  public:
    explicit ScriptedRandom(std::vector<uint32_t> script) : Random(0), bits(std::move(script)) {}
    size_t Used() const { return next; }

  protected:
    uint32_t NextBits() override {
        if (next >= bits.size()) {
            ADD_FAILURE() << "script exhausted";
            return 0;
        }
        return bits[next++];
    }

  private:
    std::vector<uint32_t> bits;
    size_t next = 0;
};

struct FloatCase {
    float lo, hi;
    uint32_t bits;
    float expected;
};

TEST(RandomTest, FloatRangeMapsExtremeDrawsOntoBothEndsExactly) {
    const FloatCase cases[] = {
        {0.1f, 0.3f, 0, 0.1f},       {0.1f, 0.3f, kTop, 0.3f},        {-2.5f, 7.25f, 0, -2.5f},
        {-2.5f, 7.25f, kTop, 7.25f}, {3.0f, 1.0f, 0, 3.0f},           {3.0f, 1.0f, kTop, 1.0f},
        {5.0f, 5.0f, kTop, 5.0f},    {0.0f, 1.0f, 0x80000000u, 0.5f},
    };
    for (const FloatCase& c : cases) {
        ScriptedRandom random({c.bits});
        EXPECT_EQ(random.Range(c.lo, c.hi), c.expected) << c.lo << ".." << c.hi << " bits " << c.bits;
    }
}

TEST(RandomTest, ValueMapsExtremeDrawsOntoZeroAndOne) {
    ScriptedRandom random({0, kTop});
    EXPECT_EQ(random.Value(), 0.0f);
    EXPECT_EQ(random.Value(), 1.0f);
}

struct IntCase {
    int lo, hi;
    std::vector<uint32_t> bits;
    int expected;
    size_t used;
};

TEST(RandomTest, IntRangeMapsTheTopDrawBelowHiAndRejectsBiasedDraws) {
    const IntCase cases[] = {
        {0, 4, {0}, 0, 1},
        {0, 4, {kTop}, 3, 1},
        {-3, 2, {kTop}, 1, 1},
        {INT_MIN, INT_MAX, {kTop}, INT_MAX - 1, 1},
        // With a span of 3 (or 2^32 - 1) the raw 0 lies in the biased sliver and is drawn again.
        {0, 3, {0, kTop}, 2, 2},
        {INT_MIN, INT_MAX, {0, 1}, INT_MIN, 2},
    };
    for (const IntCase& c : cases) {
        ScriptedRandom random(c.bits);
        EXPECT_EQ(random.Range(c.lo, c.hi), c.expected) << c.lo << ".." << c.hi;
        EXPECT_EQ(random.Used(), c.used) << c.lo << ".." << c.hi;
    }
}

TEST(RandomTest, IntRangeWithLoNotBelowHiReturnsLoWithoutDrawing) {
    ScriptedRandom random({});
    EXPECT_EQ(random.Range(7, 7), 7);
    EXPECT_EQ(random.Range(9, 2), 9);
    EXPECT_EQ(random.Used(), 0u);
}

TEST(RandomTest, SmallIntRangeCoversLoToHiMinusOneEvenly) {
    Random random(12345);
    std::map<int, int> counts;
    for (int i = 0; i < 30000; ++i) {
        counts[random.Range(0, 3)]++;
    }
    ASSERT_EQ(counts.size(), 3u);
    for (int v = 0; v < 3; ++v) {
        EXPECT_GT(counts[v], 9500) << v;
        EXPECT_LT(counts[v], 10500) << v;
    }
}

TEST(RandomTest, FloatRangeOneFloatWideDrawsBothEnds) {
    const float lo = 1.0f;
    const float hi = std::nextafter(lo, 2.0f);
    Random random(7);
    int los = 0, his = 0;
    for (int i = 0; i < 1000; ++i) {
        float v = random.Range(lo, hi);
        ASSERT_TRUE(v == lo || v == hi) << v;
        (v == lo ? los : his)++;
    }
    EXPECT_GT(los, 0);
    EXPECT_GT(his, 0);
}

TEST(RandomTest, FloatDrawsStayInsideTheClosedRange) {
    Random random(99);
    for (int i = 0; i < 10000; ++i) {
        float v = random.Range(-1.0f, 0.5f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 0.5f);
        float u = random.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

TEST(RandomTest, KnownSeedGivesTheSameNumbersEverywhere) {
    // The first two Mersenne Twister outputs for seed 5489 are 3499211612 and 581869302.
    Random random(5489);
    EXPECT_EQ(random.Range(0, 4), 3);
    EXPECT_FLOAT_EQ(random.Value(), 0.135477f);
}

TEST(RandomTest, SameSeedRepeatsAndReseedRestarts) {
    Random a(42), b(42), other(43);
    std::vector<int> first, second, third;
    for (int i = 0; i < 20; ++i) {
        first.push_back(a.Range(0, 1000));
        second.push_back(b.Range(0, 1000));
        third.push_back(other.Range(0, 1000));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    a.Reseed(42);
    std::vector<int> again;
    for (int i = 0; i < 20; ++i) {
        again.push_back(a.Range(0, 1000));
    }
    EXPECT_EQ(again, first);
}

} // namespace
