/*
 * Resizes a picture and cuts it to a frame. Resample turns the pixels into premultiplied floats,
 * filters them across and then down with weights worked out once per axis, and returns to straight
 * RGBA bytes. Reshape calls it only when the size or pixel format differs, then scales alpha by
 * Coverage for the frames other than the square. Colour is weighted by alpha during filtering, so
 * the hidden colour of clear pixels cannot bleed into visible edges.
 */
#include "export/PictureReshaper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr double kLobes = 3;

double Sinc(double x) {
    // Zero needs its own case: the division below would give 0 / 0, which is NaN and would spoil
    // every weight of the pixel.
    if (x == 0) {
        return 1;
    }
    x *= std::numbers::pi;
    return std::sin(x) / x;
}

double Lanczos(double x) {
    // Nearly 0 at whole numbers other than 0, so a resample to the same size leaves each pixel
    // practically as it was.
    return std::abs(x) < kLobes ? Sinc(x) * Sinc(x / kLobes) : 0;
}

// The taps of one output pixel: the first source pixel and the normalised weights from there.
struct Taps {
    // weights[k] belongs to source pixel first + k.
    int first = 0;
    std::vector<float> weights;
};

// Output pixel i covers source [i, i + 1) × scale; its centre is sampled with a kernel widened by the
// scale when shrinking, so that every source pixel under it counts.
std::vector<Taps> TapsFor(int from, int to) {
    const double scale = static_cast<double>(from) / to;
    const double widen = std::max(1.0, scale);
    const double support = kLobes * widen;
    std::vector<Taps> all(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) * scale;
        // The range holds the pixels whose centres lie within the support, cut at the picture's
        // borders. Shrinking 1024 to 512, pixel 100 has centre 201 and support 6, so it reads
        // pixels 195 to 206. Enlarging 512 to 1024, its centre is 50.25 and its support 3, so it
        // reads 47 to 52.
        const int first = std::max(static_cast<int>(std::floor(centre - support + 0.5)), 0);
        const int end = std::min(static_cast<int>(std::floor(centre + support + 0.5)), from);
        Taps& taps = all[static_cast<std::size_t>(i)];
        taps.first = first;
        double sum = 0;
        std::vector<double> raw;
        for (int s = first; s < end; ++s) {
            raw.push_back(Lanczos((s - centre + 0.5) / widen));
            sum += raw.back();
        }
        for (double w : raw) {
            // Dividing by the sum makes the weights add up to 1, so flat areas keep their value,
            // also at the borders where part of the kernel is cut off.
            taps.weights.push_back(static_cast<float>(sum != 0 ? w / sum : 0));
        }
    }
    return all;
}

// Premultiplied floats of a picture, four per pixel (a picture without alpha is opaque).
std::vector<float> Premultiplied(const Texture& picture) {
    const std::size_t count = static_cast<std::size_t>(picture.width()) * picture.height();
    std::vector<float> out(count * 4);
    const std::uint8_t* data = picture.Data();
    const std::size_t stride = static_cast<std::size_t>(picture.BytesPerPixel());
    for (std::size_t p = 0; p < count; ++p) {
        const float a = stride == 4 ? data[p * 4 + 3] / 255.0f : 1.0f;
        for (std::size_t c = 0; c < 3; ++c) {
            out[p * 4 + c] = data[p * stride + c] / 255.0f * a;
        }
        out[p * 4 + 3] = a;
    }
    return out;
}

// The kernel has negative lobes, so filtered values can fall below 0 or above 1; without the clamp
// they would wrap around as bytes. 0.5 becomes 127.5 and rounds to 128.
std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Texture PictureReshaper::Resample(const Texture& picture, int newWidth, int newHeight) {
    const int w = picture.width();
    const int h = picture.height();
    std::vector<float> source = Premultiplied(picture);
    // Across first (h rows of newWidth), then down.
    const std::vector<Taps> across = TapsFor(w, newWidth);
    std::vector<float> wide(static_cast<std::size_t>(newWidth) * h * 4);
    for (int y = 0; y < h; ++y) {
        const float* row = &source[static_cast<std::size_t>(y) * w * 4];
        float* out = &wide[static_cast<std::size_t>(y) * newWidth * 4];
        for (int x = 0; x < newWidth; ++x) {
            const Taps& taps = across[static_cast<std::size_t>(x)];
            float sum[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                const float* pixel = row + (static_cast<std::size_t>(taps.first) + k) * 4;
                for (int c = 0; c < 4; ++c) {
                    sum[c] += pixel[c] * taps.weights[k];
                }
            }
            std::copy(sum, sum + 4, out + static_cast<std::size_t>(x) * 4);
        }
    }
    // The second pass reads the widened rows, of which there are still h, so its taps index rows
    // of `wide`.
    const std::vector<Taps> down = TapsFor(h, newHeight);
    Texture result = Texture::ForOverwrite(newWidth, newHeight, TextureFormat::RGBA32, picture.name());
    std::uint8_t* target = result.MutableData();
    const std::size_t rowFloats = static_cast<std::size_t>(newWidth) * 4;
    std::vector<float> line(rowFloats);
    for (int y = 0; y < newHeight; ++y) {
        const Taps& taps = down[static_cast<std::size_t>(y)];
        std::fill(line.begin(), line.end(), 0.0f);
        for (std::size_t k = 0; k < taps.weights.size(); ++k) {
            // Whole rows are added up, weighted, into one line, which walks memory in order
            // instead of jumping a row for each sample.
            const float* row = &wide[(static_cast<std::size_t>(taps.first) + k) * rowFloats];
            const float weight = taps.weights[k];
            for (std::size_t i = 0; i < rowFloats; ++i) {
                line[i] += row[i] * weight;
            }
        }
        std::uint8_t* out = target + static_cast<std::size_t>(y) * rowFloats;
        for (int x = 0; x < newWidth; ++x) {
            const float* p = &line[static_cast<std::size_t>(x) * 4];
            // Alpha is rounded first because the stored byte decides whether the pixel keeps
            // colour: anything under half a step, 0.5 / 255, counts as clear.
            const std::uint8_t alpha = ToByte(p[3]);
            for (int c = 0; c < 3; ++c) {
                // Straight colour again; a pixel that ends clear keeps no colour.
                out[x * 4 + c] = alpha == 0 ? 0 : ToByte(p[c] / std::clamp(p[3], 1e-6f, 1.0f));
            }
            out[x * 4 + 3] = alpha;
        }
    }
    return result;
}

float PictureReshaper::Coverage(PictureFrame frame, int side, int x, int y) {
    if (frame == PictureFrame::Square) {
        return 1;
    }
    const double half = side / 2.0;
    // For a circle the inner box shrinks to the centre point, so the distance below is measured
    // from there.
    const double radius = frame == PictureFrame::Circle ? half : kRoundedRadius * side;
    // Distance of the pixel's centre from the nearest point of the straight-edged inner box.
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    const double dx = std::max({radius - cx, 0.0, cx - (side - radius)});
    const double dy = std::max({radius - cy, 0.0, cy - (side - radius)});
    const double distance = std::hypot(dx, dy);
    // The half pixel centres the blend on the edge. With side 100 and radius 20, pixel (6, 5) lies
    // 19.81 from the box and gets 0.69, while (0, 50) on the straight side lies 19.5 away and gets
    // exactly 1.
    return static_cast<float>(std::clamp(radius - distance + 0.5, 0.0, 1.0));
}

Texture PictureReshaper::Reshape(const Texture& picture, const PictureFormat& format) {
    // The frame writes alpha: a picture without it goes through the resample, which gives RGBA32.
    const bool asItIs = picture.width() == format.size && picture.height() == format.size &&
                        picture.format() == TextureFormat::RGBA32;
    Texture result = asItIs ? picture : Resample(picture, format.size, format.size);
    if (format.frame == PictureFrame::Square) {
        return result;
    }
    std::uint8_t* data = result.MutableData();
    for (int y = 0; y < format.size; ++y) {
        for (int x = 0; x < format.size; ++x) {
            const float inside = Coverage(format.frame, format.size, x, y);
            if (inside >= 1) {
                continue;
            }
            std::uint8_t* pixel = data + (static_cast<std::size_t>(y) * format.size + x) * 4;
            // Only alpha is scaled, since the colour is straight: alpha 200 at coverage 0.5
            // becomes 100.
            pixel[3] = static_cast<std::uint8_t>(std::lround(pixel[3] * inside));
            if (pixel[3] == 0) {
                std::fill(pixel, pixel + 3, std::uint8_t{0});
            }
        }
    }
    return result;
}
