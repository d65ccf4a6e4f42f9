#pragma once
// PictureReshaper: turns the composed 1024 × 1024 picture into the size and frame the user asked
// for. Resizing is a separable Lanczos-3 filter in premultiplied alpha (widened by the scale factor
// when it shrinks, so that every source pixel counts, as an area filter would), so that edges stay
// sharp without ringing halos around transparent parts; the frames keep the inside and make the
// outside transparent, with an edge one pixel wide blended by how much of each pixel lies inside.

#include "avatar/PictureFormat.h"
#include "platform/pictures/Texture.h"

class PictureReshaper {
  public:
    // Corner radius of the rounded frame, as a share of the side (an app-icon look).
    static constexpr float kRoundedRadius = 0.2f;

    // The picture in `format`; an RGBA32 picture of format.size × format.size.
    static Texture Reshape(const Texture& picture, const PictureFormat& format);
    // A Lanczos-3 resample to an RGBA32 picture of newWidth × newHeight (each 1..kMaxDimension).
    static Texture Resample(const Texture& picture, int newWidth, int newHeight);
    // How much of pixel (x, y) of a side × side picture lies inside the frame, 0..1.
    static float Coverage(PictureFrame frame, int side, int x, int y);
};
