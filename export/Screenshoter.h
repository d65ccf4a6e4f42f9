#pragma once
// Screenshoter: a development aid: when the S key goes down, the frame being drawn is written as
// "Screenshot" + the seconds since start-up + ".png" into the data directory. Nothing else reacts
// to the key. The editor scene adds it on the development host only.

#include "platform/scene/Component.h"

#include <string>

class Screenshoter : public Component {
  public:
    // "Screenshot12.5.png": the seconds in the shortest decimal text that reads back the same float.
    static std::string FileName(float secondsSinceStart);

  protected:
    void Update() override;

  private:
    FrameTask Capture(std::string name);
};
