#include "export/MergeKernel.h"

#include <cstring>
#include <type_traits>

namespace {

// One pixel's four channels in one vector register (GCC and Clang vector types).
using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = int32_t __attribute__((vector_size(16)));
using Levels4 = uint8_t __attribute__((vector_size(4)));
static_assert(sizeof(Floats4) == sizeof(RgbaColor) && std::is_trivially_copyable_v<RgbaColor>);

constexpr Ints4 kAlphaLanes = {3, 3, 3, 3};
constexpr Ints4 kAlphaOnly = {0, 0, 0, -1};
constexpr Floats4 kZero = {0, 0, 0, 0};
constexpr Floats4 kOne = {1, 1, 1, 1};

Floats4 Splat(RgbaColor c) {
    return Floats4{c.r, c.g, c.b, c.a};
}

Floats4 Load(const float* p) {
    Floats4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(float* p, Floats4 v) {
    std::memcpy(p, &v, sizeof v);
}

template <int BytesPerPixel> Levels4 ReadLevels(const uint8_t* p) {
    if constexpr (BytesPerPixel == 4) {
        Levels4 levels;
        std::memcpy(&levels, p, sizeof levels);
        return levels;
    } else {
        return Levels4{p[0], p[1], p[2], 255};
    }
}

// The pixel as a tinted pixel array entry: level / 255 (an exact division, as texture reads do),
// then the tint's multiplication.
template <int BytesPerPixel> Floats4 PartPixel(const uint8_t* p, Floats4 tint) {
    return __builtin_convertvector(ReadLevels<BytesPerPixel>(p), Floats4) / 255.0f * tint;
}

// s: canvas pixel, d: part pixel. NaN alpha passes the clamp unchanged, as a compare-based clamp does.
Floats4 Blend(Floats4 s, Floats4 d) {
    Floats4 da = __builtin_shuffle(d, kAlphaLanes);
    Floats4 t = da < 0 ? kZero : (da > 1 ? kOne : da);
    Floats4 moved = s + (d - s) * t;
    Floats4 raised = moved + da;
    Floats4 blended = kAlphaOnly ? raised : moved;
    Floats4 sa = __builtin_shuffle(s, kAlphaLanes);
    return sa == 0 ? d : blended;
}

template <int BytesPerPixel>
void BlendPixels(const uint8_t* part, int from, int to, Floats4 tint, float* canvas) {
    for (int i = from; i < to; ++i) {
        float* c = canvas + 4 * i;
        Store(c, Blend(Load(c), PartPixel<BytesPerPixel>(part + BytesPerPixel * i, tint)));
    }
}

// A fully transparent part pixel over a canvas pixel of nonzero alpha changes nothing when the tints
// are finite and non-negative: t is +0, so colour gains a signed zero and alpha gains zeros. Groups
// of four such pixels are passed over.
int SkipOrBlendGroups(const uint8_t* part, int count, Floats4 tint, float* canvas) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint8_t* p = part + 4 * i;
        const float* c = canvas + 4 * i;
        bool clearPart = (p[3] | p[7] | p[11] | p[15]) == 0;
        bool coveredCanvas = (c[3] != 0) & (c[7] != 0) & (c[11] != 0) & (c[15] != 0);
        if (!(clearPart && coveredCanvas)) {
            BlendPixels<4>(part, i, i + 4, tint, canvas);
        }
    }
    return i;
}

} // namespace

void MergeKernel::LoadRow(const uint8_t* source, int bytesPerPixel, int count, RgbaColor tint,
                          float* canvas) {
    Floats4 multiplier = Splat(tint);
    for (int i = 0; i < count; ++i) {
        Floats4 pixel = bytesPerPixel == 4 ? PartPixel<4>(source + 4 * i, multiplier)
                                           : PartPixel<3>(source + 3 * i, multiplier);
        Store(canvas + 4 * i, pixel);
    }
}

void MergeKernel::BlendRow(const uint8_t* part, int bytesPerPixel, int count, RgbaColor tint,
                           bool skipClearParts, float* canvas) {
    Floats4 multiplier = Splat(tint);
    if (bytesPerPixel == 3) {
        BlendPixels<3>(part, 0, count, multiplier, canvas);
        return;
    }
    int done = skipClearParts ? SkipOrBlendGroups(part, count, multiplier, canvas) : 0;
    BlendPixels<4>(part, done, count, multiplier, canvas);
}

void MergeKernel::StoreRow(const float* canvas, int count, uint8_t* target) {
    for (int i = 0; i < count; ++i) {
        Floats4 v = Load(canvas + 4 * i);
        Floats4 clamped = v > 0 ? (v < 1 ? v : kOne) : kZero;
        Ints4 levels = __builtin_convertvector(clamped * 255.0f + 0.5f, Ints4);
        Levels4 bytes = __builtin_convertvector(levels, Levels4);
        std::memcpy(target + 4 * i, &bytes, sizeof bytes);
    }
}
