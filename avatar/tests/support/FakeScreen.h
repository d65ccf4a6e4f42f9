#pragma once
// FakeScreen: a screen of a set size whose "drawn frame" is a known picture: every pixel holds its
// own coordinates (red = x / 255, green = y / 255), so a read-back shows which rectangle was read.

#include "platform/scene/Screen.h"

#include <vector>

class FakeScreen : public Screen {
  public:
    struct Read {
        int x, y, width, height;
        TextureFormat format;
    };

    int width = 1080;
    int height = 1920;
    float dpi = 160;
    bool failReads = false;
    std::vector<Read> reads;

    int Width() const override { return width; }
    int Height() const override { return height; }
    float Dpi() const override { return dpi; }
    Result<Texture> ReadPixels(int x, int y, int w, int h, TextureFormat format) override {
        reads.push_back({x, y, w, h, format});
        if (failReads) {
            return MakeError("the frame cannot be read back");
        }
        Texture texture(w, h, format);
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                texture.SetPixel(column, row,
                                 {static_cast<float>((x + column) % 256) / 255.0f,
                                  static_cast<float>((y + row) % 256) / 255.0f, 0, 1});
            }
        }
        return texture;
    }
};
