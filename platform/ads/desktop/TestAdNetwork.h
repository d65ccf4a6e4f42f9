#pragma once
// TestAdNetwork: what the test ad screen asks of a desktop test network each frame: deliver the
// notices that are due and move its ads on. A network draws nothing until a screen is attached.

class TestAdScreen;

class TestAdNetwork {
  public:
    virtual ~TestAdNetwork() = default;
    // The screen to draw on, or none when it goes away.
    virtual void Attach(TestAdScreen* screen) = 0;
    virtual void Tick(double now) = 0;
};
