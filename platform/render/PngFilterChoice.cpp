#include "platform/render/PngFilterChoice.h"

#include <cstring>

// Built for AVX2 and SSE4.1 too where the compiler can, the best picked at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define AM_FILTER_CLONES __attribute__((target_clones("avx2", "sse4.1", "default")))
#else
#define AM_FILTER_CLONES
#endif

// The helpers pass 32-byte vectors, which GCC warns may cross an ABI boundary; they never do, as
// they are inlined into the one function that uses them.
#pragma GCC diagnostic ignored "-Wpsabi"
#define AM_FILTER_INLINE inline __attribute__((always_inline))

namespace {

constexpr std::size_t kPixel = 4;
constexpr std::size_t kChunk = 16;

using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Shorts16 = int16_t __attribute__((vector_size(32)));

// Sixteen bytes widened to 16-bit lanes; bytes before the row's start read as zeros.
AM_FILTER_INLINE Shorts16 Wide(const uint8_t* row, std::ptrdiff_t at) {
    Bytes16 bytes{};
    if (at >= 0) {
        std::memcpy(&bytes, row + at, sizeof bytes);
    } else {
        std::memcpy(reinterpret_cast<uint8_t*>(&bytes) - at, row, sizeof bytes + at);
    }
    return __builtin_convertvector(bytes, Shorts16);
}

// A filtered byte as libpng weighs it: v below 128 counts v, others 256 - v.
AM_FILTER_INLINE Shorts16 Weight(Shorts16 difference) {
    Shorts16 v = difference & 0xff;
    return v < 128 ? v : 256 - v;
}

AM_FILTER_INLINE Shorts16 Abs(Shorts16 v) {
    return v < 0 ? -v : v;
}

AM_FILTER_INLINE uint64_t Total(Shorts16 lanes) {
    uint64_t sum = 0;
    for (int i = 0; i < 16; ++i) {
        sum += static_cast<uint16_t>(lanes[i]);
    }
    return sum;
}

inline unsigned WeightOf(int difference) {
    unsigned v = static_cast<unsigned>(difference) & 0xff;
    return v < 128 ? v : 256 - v;
}

inline int Paeth(int a, int b, int c) {
    int p = b - c, q = a - c;
    int pa = p < 0 ? -p : p, pb = q < 0 ? -q : q, pc = p + q < 0 ? -(p + q) : p + q;
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

} // namespace

AM_FILTER_CLONES
int PngFilterChoice::ForRgbaRow(const uint8_t* row, const uint8_t* prior, std::size_t bytes) {
    uint64_t sums[5] = {0, 0, 0, 0, 0};
    // Lanes hold at most 128 a chunk: added up every 128 chunks, before a 16-bit lane could overflow.
    Shorts16 lanes[5] = {};
    std::size_t i = 0;
    std::size_t chunks = 0;
    const auto flush = [&] {
        for (int f = 0; f < 5; ++f) {
            sums[f] += Total(lanes[f]);
            lanes[f] = Shorts16{};
        }
    };
    for (; i + kChunk <= bytes; i += kChunk) {
        const auto at = static_cast<std::ptrdiff_t>(i);
        const Shorts16 x = Wide(row, at);
        const Shorts16 a = Wide(row, at - static_cast<std::ptrdiff_t>(kPixel));
        const Shorts16 b = Wide(prior, at);
        const Shorts16 c = Wide(prior, at - static_cast<std::ptrdiff_t>(kPixel));
        const Shorts16 p = b - c, q = a - c;
        const Shorts16 pa = Abs(p), pb = Abs(q), pc = Abs(p + q);
        const Shorts16 paeth = ((pa <= pb) & (pa <= pc)) ? a : (pb <= pc ? b : c);
        lanes[0] += Weight(x);
        lanes[1] += Weight(x - a);
        lanes[2] += Weight(x - b);
        lanes[3] += Weight(x - ((a + b) >> 1));
        lanes[4] += Weight(x - paeth);
        if (++chunks % 128 == 0) {
            flush();
        }
    }
    flush();
    for (; i < bytes; ++i) {
        const int x = row[i], b = prior[i];
        const int a = i >= kPixel ? row[i - kPixel] : 0, c = i >= kPixel ? prior[i - kPixel] : 0;
        sums[0] += WeightOf(x);
        sums[1] += WeightOf(x - a);
        sums[2] += WeightOf(x - b);
        sums[3] += WeightOf(x - ((a + b) >> 1));
        sums[4] += WeightOf(x - Paeth(a, b, c));
    }
    int best = 0;
    for (int f = 1; f < 5; ++f) {
        if (sums[f] < sums[best]) {
            best = f;
        }
    }
    return best;
}
