#include "tools/content/PartFit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

int Coverage::Count() const {
    return static_cast<int>(std::count(on.begin(), on.end(), std::uint8_t{1}));
}

const std::vector<FitRule>& PartFit::BuiltInRules() {
    // Face features stay on the face (a few pixels of outline and anti-aliasing aside); ears join
    // the head; beards may hang over the neck; clothes sit on the body with room for collars and
    // hoods; hair and accessories reach round the head and down over the shoulders.
    static const std::vector<FitRule> rules = {
        {"eyeball", {"head"}, 3},
        {"iris", {"head"}, 3},
        {"eyelid", {"head"}, 3},
        {"brows", {"head"}, 3},
        {"nose", {"head"}, 3},
        {"mouth", {"head"}, 3},
        {"details", {"head"}, 3},
        {"ears", {"head"}, 130},
        {"facial_hair", {"head", "body"}, 24},
        {"clothes", {"body"}, 64},
        {"hair_back", {"head", "ears", "body"}, 180},
        {"hair_front", {"head", "ears", "body"}, 180},
        {"accessory", {"head", "ears", "body"}, 170},
    };
    return rules;
}

Coverage PartFit::Difference(const Texture& without, const Texture& with, int threshold) {
    Coverage mask;
    if (without.width() != with.width() || without.height() != with.height() ||
        without.width() != without.height()) {
        return mask;
    }
    int side = with.width();
    mask.side = side;
    mask.on.assign(static_cast<size_t>(side) * side, 0);
    const std::uint8_t* a = without.Data();
    const std::uint8_t* b = with.Data();
    int bytesA = without.BytesPerPixel(), bytesB = with.BytesPerPixel();
    int channels = std::min(bytesA, bytesB);
    for (int row = 0; row < side; ++row) {
        int top = side - 1 - row;
        for (int x = 0; x < side; ++x) {
            const std::uint8_t* pa = a + (static_cast<size_t>(row) * side + x) * bytesA;
            const std::uint8_t* pb = b + (static_cast<size_t>(row) * side + x) * bytesB;
            bool differs = false;
            for (int c = 0; c < channels && !differs; ++c) {
                differs = std::abs(int(pa[c]) - int(pb[c])) > threshold;
            }
            mask.on[static_cast<size_t>(top) * side + x] = differs ? 1 : 0;
        }
    }
    return mask;
}

std::vector<float> PartFit::DistanceTo(const std::vector<const Coverage*>& masks, int side) {
    constexpr float kFar = 1e9f;
    constexpr float kDiagonal = 1.41421356f;
    std::vector<float> d(static_cast<size_t>(side) * side, kFar);
    for (const Coverage* mask : masks) {
        for (size_t i = 0; i < d.size() && mask->side == side; ++i) {
            if (mask->on[i]) {
                d[i] = 0;
            }
        }
    }
    // Two chamfer passes: from the top left, then from the bottom right.
    for (int y = 0; y < side; ++y) {
        float* row = d.data() + static_cast<size_t>(y) * side;
        const float* up = y > 0 ? row - side : nullptr;
        for (int x = 0; x < side; ++x) {
            float v = row[x];
            if (x > 0)
                v = std::min(v, row[x - 1] + 1);
            if (up) {
                v = std::min(v, up[x] + 1);
                if (x > 0)
                    v = std::min(v, up[x - 1] + kDiagonal);
                if (x + 1 < side)
                    v = std::min(v, up[x + 1] + kDiagonal);
            }
            row[x] = v;
        }
    }
    for (int y = side - 1; y >= 0; --y) {
        float* row = d.data() + static_cast<size_t>(y) * side;
        const float* down = y + 1 < side ? row + side : nullptr;
        for (int x = side - 1; x >= 0; --x) {
            float v = row[x];
            if (x + 1 < side)
                v = std::min(v, row[x + 1] + 1);
            if (down) {
                v = std::min(v, down[x] + 1);
                if (x + 1 < side)
                    v = std::min(v, down[x + 1] + kDiagonal);
                if (x > 0)
                    v = std::min(v, down[x - 1] + kDiagonal);
            }
            row[x] = v;
        }
    }
    return d;
}

std::vector<Misfit> PartFit::Check(const std::map<std::string, Coverage>& coverage,
                                   const std::map<std::string, std::int32_t>& parts,
                                   const std::vector<FitRule>& rules) {
    std::vector<Misfit> misfits;
    std::map<std::vector<std::string>, std::vector<float>> fields;
    std::map<std::string, bool> anyDrawn;
    for (const auto& [title, mask] : coverage) {
        anyDrawn[title] = std::find(mask.on.begin(), mask.on.end(), std::uint8_t{1}) != mask.on.end();
    }
    for (const FitRule& rule : rules) {
        auto drawn = coverage.find(rule.leaf);
        if (drawn == coverage.end()) {
            continue;
        }
        const Coverage& mask = drawn->second;
        std::vector<const Coverage*> references;
        for (const std::string& title : rule.within) {
            auto found = coverage.find(title);
            if (found != coverage.end() && found->second.side == mask.side && anyDrawn[title]) {
                references.push_back(&found->second);
            }
        }
        if (references.empty()) {
            continue;
        }
        auto field = fields.find(rule.within);
        if (field == fields.end()) {
            field = fields.emplace(rule.within, DistanceTo(references, mask.side)).first;
        }
        Misfit misfit{rule.leaf, parts.count(rule.leaf) ? parts.at(rule.leaf) : -1, 0, 0};
        for (size_t i = 0; i < mask.on.size(); ++i) {
            float distance = field->second[i];
            if (mask.on[i] && distance > float(rule.margin)) {
                ++misfit.pixels;
                misfit.farthest = std::max(misfit.farthest, static_cast<int>(std::floor(distance)));
            }
        }
        if (misfit.pixels > 0) {
            misfits.push_back(misfit);
        }
    }
    return misfits;
}
