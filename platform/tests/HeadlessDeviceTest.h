#pragma once
// HeadlessDeviceTest: the fixture base of the drawing tests on one headless device of the test
// scene's size, made afresh for each test; SDL is shut down after the suite.

#include "platform/render/SdlRenderDevice.h"
#include "platform/tests/RenderTestScene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

class HeadlessDeviceTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        auto created = SdlRenderDevice::CreateHeadless(kWidth, kHeight);
        ASSERT_TRUE(created.ok()) << created.error();
        device = std::move(created.value());
    }
    void TearDown() override { device.reset(); }

    std::unique_ptr<SdlRenderDevice> device;
};
