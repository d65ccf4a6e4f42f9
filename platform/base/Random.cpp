#include "platform/base/Random.h"

#include <algorithm>

namespace {
constexpr double kMaxBits = 4294967295.0;
} // namespace

double Random::NextUnit() {
    return NextBits() / kMaxBits;
}

float Random::Value() {
    return static_cast<float>(NextUnit());
}

float Random::Range(float lo, float hi) {
    // The two-term lerp gives lo at 0 and hi at 1 exactly; the clamp guards the final rounding to float.
    double t = NextUnit();
    auto value = static_cast<float>(static_cast<double>(lo) * (1 - t) + static_cast<double>(hi) * t);
    return std::clamp(value, std::min(lo, hi), std::max(lo, hi));
}

int Random::Range(int lo, int hi) {
    if (lo >= hi) {
        return lo;
    }
    // Multiply-and-shift with rejection of the few biased low words (Lemire's method), so every value of
    // the span is equally likely and the top raw output maps to hi - 1.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    uint64_t product = static_cast<uint64_t>(NextBits()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        uint64_t threshold = ((uint64_t{1} << 32) - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextBits()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(lo + static_cast<int64_t>(product >> 32));
}
