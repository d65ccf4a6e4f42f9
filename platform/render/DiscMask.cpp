#include "platform/render/DiscMask.h"

#include <algorithm>
#include <cmath>

std::vector<uint8_t> MakeDiscMask(int radius) {
    const int side = 2 * std::max(radius, 0);
    std::vector<uint8_t> mask(size_t(side) * size_t(side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = float(x) + 0.5f - float(radius);
            const float dy = float(y) + 0.5f - float(radius);
            const float coverage =
                std::clamp(float(radius) - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            mask[size_t(y) * size_t(side) + size_t(x)] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    return mask;
}
