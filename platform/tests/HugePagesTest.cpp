#include "platform/base/HugePages.h"
#include "platform/pictures/OverwriteAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <utility>

namespace {

bool OnHugePage(const void* start) {
    return reinterpret_cast<std::uintptr_t>(start) % HugePages::kPageBytes == 0;
}

// SDL frees what these give with std::free and grows it with Reallocate, across the size at which
// buffers move onto huge pages, in both directions.
TEST(HugePagesTest, BuffersOnEitherSideOfTheThresholdKeepTheirBytesAndFreeAlike) {
    const std::size_t sizes[] = {1,
                                 4096,
                                 HugePages::kPageBytes / 2 - 1,
                                 HugePages::kPageBytes / 2,
                                 HugePages::kPageBytes,
                                 3 * HugePages::kPageBytes + 5,
                                 3 * HugePages::kPageBytes + HugePages::kPageBytes / 2};
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        auto* bytes = static_cast<unsigned char*>(HugePages::Allocate(size));
        ASSERT_NE(bytes, nullptr);
        if (HugePages::Worth(size)) {
            EXPECT_TRUE(OnHugePage(bytes));
        }
        std::memset(bytes, 0x5a, size);
        for (std::size_t grown : {size / 2 + 1, 2 * size + HugePages::kPageBytes}) {
            bytes = static_cast<unsigned char*>(HugePages::Reallocate(bytes, grown));
            ASSERT_NE(bytes, nullptr);
            const std::size_t kept = std::min(size, grown);
            EXPECT_EQ(bytes[0], 0x5a);
            EXPECT_EQ(bytes[kept - 1], 0x5a);
            std::memset(bytes, 0x5a, grown);
            size = grown;
        }
        std::free(bytes);
    }
}

TEST(HugePagesTest, RoomRoundsALargeLastPartUpAndNeverWrapsAround) {
    constexpr std::size_t kPage = HugePages::kPageBytes;
    const std::pair<std::size_t, std::size_t> cases[] = {
        {kPage / 2, kPage},
        {kPage, kPage},
        {kPage + kPage / 2 - 1, kPage + kPage / 2 - 1},
        {3 * kPage + kPage / 2, 4 * kPage},
        {SIZE_MAX, SIZE_MAX},
        {SIZE_MAX - kPage / 2, SIZE_MAX - kPage / 2},
    };
    for (auto [bytes, room] : cases) {
        EXPECT_EQ(HugePages::Room(bytes), room) << bytes;
    }
}

TEST(HugePagesTest, ZeroedBuffersAreZeroAndAnOverflowingCountIsRefused) {
    for (std::size_t size : {std::size_t{64}, 2 * HugePages::kPageBytes}) {
        auto* bytes = static_cast<unsigned char*>(HugePages::AllocateZeroed(size / 4, 4));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::accumulate(bytes, bytes + size, 0u), 0u);
        std::free(bytes);
    }
    EXPECT_EQ(HugePages::AllocateZeroed(SIZE_MAX / 2, 4), nullptr);
}

TEST(HugePagesTest, OverwriteBytesOfAHugePageOrMoreStartOnOneAndGrowAcrossIt) {
    OverwriteBytes bytes(1000, 7);
    bytes.resize(HugePages::kPageBytes + 1);
    EXPECT_TRUE(OnHugePage(bytes.data()));
    EXPECT_EQ(bytes[999], 7);
    bytes.resize(10);
    bytes.shrink_to_fit(); // back to the small allocation, freed through the other path
    EXPECT_EQ(bytes[9], 7);
}

} // namespace
