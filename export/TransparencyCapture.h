#pragma once
// TransparencyCapture: the picture export's static helpers. For now the PNG file writer, which
// remembers the last picture path it wrote (the gallery output shows it in its success message).

#include "platform/Result.h"
#include "platform/Texture.h"

#include <string>

class TransparencyCapture {
  public:
    // Encodes the texture as PNG, remembers `path` in lastGirlPath, logs the path and writes the file
    // atomically, replacing any file there (on failure the previous file stays as it was).
    static Status SaveTexture(const std::string& path, const Texture& tex);

    // The path of the last picture written (empty until one is).
    static std::string lastGirlPath;
};
