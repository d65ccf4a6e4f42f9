#pragma once
// Random: a seedable source of random numbers that gives the same sequence for a seed on every platform
// (a Mersenne Twister, whose output the standard fixes, with our own mapping onto ranges).

#include <cstdint>
#include <random>

class Random {
  public:
    explicit Random(uint32_t seed) : engine(seed) {}
    virtual ~Random() = default;

    // Restarts the sequence as a new Random(seed) would.
    void Reseed(uint32_t seed) { engine.seed(seed); }
    // Uniform on the closed range: both lo and hi can come out. lo > hi is allowed (the range is the same).
    float Range(float lo, float hi);
    // Uniform on lo ... hi - 1; lo >= hi returns lo.
    int Range(int lo, int hi);
    // Uniform on the closed range [0, 1].
    float Value();

  protected:
    // The raw 32-bit draw; tests override it to feed the extreme outputs.
    virtual uint32_t NextBits() { return static_cast<uint32_t>(engine()); }

  private:
    double NextUnit();

    std::mt19937 engine;
};
