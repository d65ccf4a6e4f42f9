#include "platform/base/HugePages.h"
#include "platform/pictures/OverwriteAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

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

// No object may be larger than PTRDIFF_MAX: such a request answers null, as malloc's does, before any
// allocator sees it (the sanitizers' stops the process on it).
TEST(HugePagesTest, ARequestBeyondTheLargestObjectIsRefused) {
    EXPECT_EQ(HugePages::Allocate(SIZE_MAX - HugePages::kPageBytes / 2), nullptr);
    EXPECT_EQ(HugePages::Allocate(static_cast<std::size_t>(PTRDIFF_MAX) + 1), nullptr);
    EXPECT_EQ(HugePages::AllocateZeroed(static_cast<std::size_t>(PTRDIFF_MAX) / 2 + 1, 2), nullptr);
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

#if defined(__linux__)
// Whether the system page at `address` is mapped in this process.
bool Mapped(std::uintptr_t address) {
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    return mincore(reinterpret_cast<void*>(address & ~(page - 1)), 1, &resident) == 0;
}

// A buffer's own mapping goes whole when it is released, whatever its size: the slack mapped past a
// room that does not end on a page of the system's is not left behind (each such rest would hold
// address space and count against the process's limit of mappings for good).
TEST(HugePagesTest, AMappedBufferOfAnySizeLeavesNothingMappedBehind) {
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (std::size_t bytes : {std::size_t{2420000}, HugePages::kPageBytes + 1,
                              3 * HugePages::kPageBytes - 4095, HugePages::kPageBytes}) {
        SCOPED_TRACE(bytes);
        void* start = HugePages::Map(bytes);
        ASSERT_NE(start, nullptr);
        EXPECT_TRUE(OnHugePage(start));
        static_cast<unsigned char*>(start)[bytes - 1] = 1;
        const auto begin = reinterpret_cast<std::uintptr_t>(start);
        const std::uintptr_t past = (begin + HugePages::Room(bytes) + page - 1) & ~(page - 1);
        EXPECT_FALSE(Mapped(past)) << "slack left mapped after the buffer";
        HugePages::Unmap(start, bytes);
        EXPECT_FALSE(Mapped(begin));
        EXPECT_FALSE(Mapped(past - 1));
    }
}
#endif

} // namespace
