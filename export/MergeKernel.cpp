#include "export/MergeKernel.h"

#include <bit>
#include <cstring>
#include <type_traits>

// On x86-64 the kernels are also built for SSE4.1 and AVX2 (better byte packing and blends) and the
// best one the processor has is picked at load time; elsewhere they are built once. Not under
// ThreadSanitizer, whose instrumented resolvers would run before it has started.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define AM_KERNEL_CLONES __attribute__((target_clones("avx2", "sse4.1", "default")))
#else
#define AM_KERNEL_CLONES
#endif

// Helpers are inlined into each clone, so that they are built for its processor level too (a
// helper left out of line would be built once, for the lowest).
#define AM_KERNEL_INLINE inline __attribute__((always_inline))

namespace {

// One pixel's four channels in one vector register (GCC and Clang vector types).
using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = int32_t __attribute__((vector_size(16)));
using Levels4 = uint8_t __attribute__((vector_size(4)));
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Bytes32 = uint8_t __attribute__((vector_size(32)));
static_assert(sizeof(Floats4) == sizeof(RgbaColor) && std::is_trivially_copyable_v<RgbaColor>);

constexpr Ints4 kAlphaOnly = {0, 0, 0, -1};
constexpr Floats4 kZero = {0, 0, 0, 0};
constexpr Floats4 kOne = {1, 1, 1, 1};

// Every lane set to the pixel's alpha. GCC spells a constant shuffle with a mask vector, clang with
// the lane numbers.
inline Floats4 AlphaLanes(Floats4 v) {
#if defined(__clang__)
    return __builtin_shufflevector(v, v, 3, 3, 3, 3);
#else
    constexpr Ints4 kAlphaLanes = {3, 3, 3, 3};
    return __builtin_shuffle(v, kAlphaLanes);
#endif
}

inline Floats4 Load(const float* p) {
    Floats4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(float* p, Floats4 v) {
    std::memcpy(p, &v, sizeof v);
}

// The tinted pixel array entry of the pixel's bytes; three bytes a pixel read alpha 255.
template <int BytesPerPixel> inline Floats4 PartPixel(const uint8_t* p, const TintTable& t) {
    uint8_t alpha = BytesPerPixel == 4 ? p[BytesPerPixel - 1] : uint8_t{255};
    return Floats4{t.levels[0][p[0]], t.levels[1][p[1]], t.levels[2][p[2]], t.levels[3][alpha]};
}

// s: canvas pixel, d: part pixel. NaN alpha passes the clamp unchanged, as a compare-based clamp does.
inline Floats4 Blend(Floats4 s, Floats4 d) {
    Floats4 da = AlphaLanes(d);
    Floats4 t = da < 0 ? kZero : (da > 1 ? kOne : da);
    Floats4 moved = s + (d - s) * t;
    Floats4 raised = moved + da;
    Floats4 blended = kAlphaOnly ? raised : moved;
    Floats4 sa = AlphaLanes(s);
    return sa == 0 ? d : blended;
}

// The same for a part alpha of 1 or more: t is 1, and a product with 1 changes no bits.
inline Floats4 BlendOpaque(Floats4 s, Floats4 d) {
    Floats4 da = AlphaLanes(d);
    Floats4 moved = s + (d - s);
    Floats4 raised = moved + da;
    Floats4 blended = kAlphaOnly ? raised : moved;
    Floats4 sa = AlphaLanes(s);
    return sa == 0 ? d : blended;
}

template <int BytesPerPixel>
AM_KERNEL_INLINE void BlendPixels(const uint8_t* part, int from, int to, const TintTable& tint,
                                  float* canvas) {
    for (int i = from; i < to; ++i) {
        float* c = canvas + 4 * i;
        Store(c, Blend(Load(c), PartPixel<BytesPerPixel>(part + BytesPerPixel * i, tint)));
    }
}

// Each channel clamped to 0..1 (NaN to 0) and rounded to its 8-bit level, as Color32::ToByte does.
inline Ints4 ToLevels(Floats4 v) {
    Floats4 clamped = v > 0 ? (v < 1 ? v : kOne) : kZero;
    return __builtin_convertvector(clamped * 255.0f + 0.5f, Ints4);
}

// The low byte of each 32-bit lane of a and then of b (eight bytes), twice.
inline Bytes16 LowBytes(Bytes16 a, Bytes16 b) {
#if defined(__clang__)
    return __builtin_shufflevector(a, b, 0, 4, 8, 12, 16, 20, 24, 28, 0, 4, 8, 12, 16, 20, 24, 28);
#else
    constexpr Bytes16 kLowBytes = {0, 4, 8, 12, 16, 20, 24, 28, 0, 4, 8, 12, 16, 20, 24, 28};
    return __builtin_shuffle(a, b, kLowBytes);
#endif
}

// The low eight bytes of a, then the low eight bytes of b.
inline Bytes16 Halves(Bytes16 a, Bytes16 b) {
#if defined(__clang__)
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
#else
    constexpr Bytes16 kHalves = {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23};
    return __builtin_shuffle(a, b, kHalves);
#endif
}

inline uint32_t Bits(const float* p) {
    uint32_t bits;
    std::memcpy(&bits, p, sizeof bits);
    return bits;
}

// Four RGBA pixels as two words, and the alpha bytes in them.
struct Group {
    uint64_t lo = 0, hi = 0;

    static constexpr uint64_t kAlpha =
        std::endian::native == std::endian::little ? 0xff000000ff000000u : 0x000000ff000000ffu;

    static Group Read(const uint8_t* p) {
        Group g;
        std::memcpy(&g.lo, p, 8);
        std::memcpy(&g.hi, p + 8, 8);
        return g;
    }
    bool Clear() const { return ((lo | hi) & kAlpha) == 0; }
    bool Opaque() const { return (lo & hi & kAlpha) == kAlpha; }
    bool operator==(const Group&) const = default;
};

// Sixteen part pixels (a cache line of RGBA bytes) all fully transparent: one test of the OR of
// their alpha bytes, in two 32-byte vectors (one register each where the processor has them).
AM_KERNEL_INLINE bool ClearLine(const uint8_t* p) {
    constexpr Bytes32 kAlphaBytes = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255,
                                     0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    Bytes32 a, b;
    std::memcpy(&a, p, sizeof a);
    std::memcpy(&b, p + sizeof a, sizeof b);
    Bytes32 alphas = (a | b) & kAlphaBytes;
    uint64_t words[4];
    std::memcpy(words, &alphas, sizeof words);
    return (words[0] | words[1] | words[2] | words[3]) == 0;
}

// Canvas alphas of four pixels all nonzero. For the canvas of tame tints (no negative values)
// alpha is 0 exactly when its bits are.
inline bool Covered(const float* c) {
    return Bits(c + 3) != 0 && Bits(c + 7) != 0 && Bits(c + 11) != 0 && Bits(c + 15) != 0;
}

// RGBA parts four pixels at a time, where the content of drawn parts allows shortcuts that give
// the very same bits:
// - a fully transparent part pixel over a canvas pixel of nonzero alpha changes nothing when the
//   tints are finite and non-negative (`skipClear`): t is +0, colour gains a signed zero and alpha
//   zeros, so such groups are passed over;
// - a group with the same bytes as the one before (flat colour) reuses its tinted pixels;
// - an opaque group under a tint alpha of 1 or more blends with t = 1.
AM_KERNEL_INLINE int BlendGroups(const uint8_t* part, int count, const TintTable& tint, SkipClear skip,
                                 float* canvas) {
    const bool opaqueTint = tint.levels[3][255] >= 1;
    Group previous;
    bool havePrevious = false;
    Floats4 d[4] = {kZero, kZero, kZero, kZero};
    int i = 0;
    while (i + 4 <= count) {
        if (skip == SkipClear::OverCoveredCanvas) {
            // A whole cache line of clear part pixels at a time.
            while (i + 16 <= count && ClearLine(part + 4 * i)) {
                i += 16;
            }
            if (i + 4 > count) {
                break;
            }
        }
        float* c = canvas + 4 * i;
        Group group = Group::Read(part + 4 * i);
        if (skip != SkipClear::Never && group.Clear() &&
            (skip == SkipClear::OverCoveredCanvas || Covered(c))) {
            i += 4;
            continue;
        }
        if (!havePrevious || !(group == previous)) {
            for (int k = 0; k < 4; ++k) {
                d[k] = PartPixel<4>(part + 4 * (i + k), tint);
            }
            previous = group;
            havePrevious = true;
        }
        if (opaqueTint && group.Opaque()) {
            for (int k = 0; k < 4; ++k) {
                Store(c + 4 * k, BlendOpaque(Load(c + 4 * k), d[k]));
            }
        } else {
            for (int k = 0; k < 4; ++k) {
                Store(c + 4 * k, Blend(Load(c + 4 * k), d[k]));
            }
        }
        i += 4;
    }
    return i;
}

} // namespace

TintTable MergeKernel::MakeTable(RgbaColor tint) {
    const float channels[4] = {tint.r, tint.g, tint.b, tint.a};
    TintTable table;
    for (int c = 0; c < 4; ++c) {
        for (int level = 0; level < 256; ++level) {
            table.levels[c][level] = Color32::ToFloat(static_cast<uint8_t>(level)) * channels[c];
        }
    }
    return table;
}

AM_KERNEL_CLONES
void MergeKernel::LoadRow(const uint8_t* source, int bytesPerPixel, int count, const TintTable& tint,
                          float* canvas) {
    if (bytesPerPixel == 4) {
        for (int i = 0; i < count; ++i) {
            Store(canvas + 4 * i, PartPixel<4>(source + 4 * i, tint));
        }
    } else {
        for (int i = 0; i < count; ++i) {
            Store(canvas + 4 * i, PartPixel<3>(source + 3 * i, tint));
        }
    }
}

AM_KERNEL_CLONES
void MergeKernel::BlendRow(const uint8_t* part, int bytesPerPixel, int count, const TintTable& tint,
                           SkipClear skipClearParts, float* canvas) {
    if (bytesPerPixel == 3) {
        BlendPixels<3>(part, 0, count, tint, canvas);
        return;
    }
    int done = BlendGroups(part, count, tint, skipClearParts, canvas);
    BlendPixels<4>(part, done, count, tint, canvas);
}

AM_KERNEL_CLONES
bool MergeKernel::Covered(const float* canvas, int count) {
    uint32_t anyClear = 0;
    for (int i = 0; i < count; ++i) {
        anyClear |= Bits(canvas + 4 * i + 3) == 0;
    }
    return anyClear == 0;
}

AM_KERNEL_CLONES
void MergeKernel::DoubleAlpha(float* canvas, int count) {
    constexpr Floats4 kAlphaTwice = {1, 1, 1, 2};
    for (int i = 0; i < count; ++i) {
        Store(canvas + 4 * i, Load(canvas + 4 * i) * kAlphaTwice);
    }
}

AM_KERNEL_CLONES
void MergeKernel::StoreRow(const float* canvas, int count, uint8_t* target) {
    // Each 32-bit level is below 256: its low byte is the channel. Two byte shuffles gather the
    // low bytes of four pixels into one 16-byte store.
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Bytes16 levels[4];
        for (int k = 0; k < 4; ++k) {
            levels[k] = reinterpret_cast<Bytes16>(ToLevels(Load(canvas + 4 * (i + k))));
        }
        Bytes16 low = LowBytes(levels[0], levels[1]);
        Bytes16 high = LowBytes(levels[2], levels[3]);
        Bytes16 bytes = Halves(low, high);
        std::memcpy(target + 4 * i, &bytes, sizeof bytes);
    }
    for (; i < count; ++i) {
        Levels4 bytes = __builtin_convertvector(ToLevels(Load(canvas + 4 * i)), Levels4);
        std::memcpy(target + 4 * i, &bytes, sizeof bytes);
    }
}
