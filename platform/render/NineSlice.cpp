#include "platform/render/NineSlice.h"

#include <algorithm>

namespace {

// The four edges of one axis: start, end of the first border, start of the second, end.
struct Cuts {
    float at[4];
};

Cuts SourceCuts(float start, float size, float first, float second) {
    first = std::clamp(first, 0.0f, size);
    second = std::clamp(second, 0.0f, size - first);
    return {{start, start + first, start + size - second, start + size}};
}

Cuts TargetCuts(float start, float size, float first, float second) {
    const float both = first + second;
    if (both > size && both > 0) {
        first = first * size / both;
        second = size - first;
    }
    return {{start, start + first, start + size - second, start + size}};
}

} // namespace

NineSlicePieces ComputeNineSlice(const Rect& source, const Insets& border, const Rect& target,
                                 float borderScale) {
    const Cuts sx = SourceCuts(source.x, source.width, border.left, border.right);
    const Cuts sy = SourceCuts(source.y, source.height, border.bottom, border.top);
    const float scale = std::max(borderScale, 0.0f);
    const Cuts tx =
        TargetCuts(target.x, target.width, (sx.at[1] - sx.at[0]) * scale, (sx.at[3] - sx.at[2]) * scale);
    const Cuts ty =
        TargetCuts(target.y, target.height, (sy.at[1] - sy.at[0]) * scale, (sy.at[3] - sy.at[2]) * scale);
    NineSlicePieces out;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect s{sx.at[column], sy.at[row], sx.at[column + 1] - sx.at[column],
                         sy.at[row + 1] - sy.at[row]};
            const Rect t{tx.at[column], ty.at[row], tx.at[column + 1] - tx.at[column],
                         ty.at[row + 1] - ty.at[row]};
            if (s.width > 0 && s.height > 0 && t.width > 0 && t.height > 0) {
                out.pieces[size_t(out.count++)] = {s, t};
            }
        }
    }
    return out;
}
