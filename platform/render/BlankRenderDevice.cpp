#include "platform/render/BlankRenderDevice.h"

#include <string>

Result<std::unique_ptr<BlankRenderDevice>> BlankRenderDevice::Create(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        return MakeError("size outside 1.." + std::to_string(kMaxTextureSide));
    }
    return std::unique_ptr<BlankRenderDevice>(new BlankRenderDevice({width, height}));
}

BlankRenderDevice::~BlankRenderDevice() {
    DropTextures();
}

void BlankRenderDevice::OnResize(int width, int height) {
    DropTextures(); // as a new headless screen does
    size = {width, height};
}

Result<std::unique_ptr<RenderDevice::DeviceTexture>> BlankRenderDevice::OnCreateTexture(int, int) {
    return std::make_unique<DeviceTexture>();
}

Status BlankRenderDevice::OnReadPixels(const DeviceRect&, uint8_t*) {
    return MakeError("this screen keeps no pixels (nothing looks at it)");
}
