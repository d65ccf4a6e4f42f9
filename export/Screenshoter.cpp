#include "export/Screenshoter.h"

#include "export/ParallelPngEncoder.h"

#include "avatar/InvariantNumber.h"
#include "platform/base/Log.h"
#include "platform/files/DataDirectory.h"
#include "platform/input/Input.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Screen.h"

std::string Screenshoter::FileName(float secondsSinceStart) {
    return "Screenshot" + InvariantNumber::FormatFloat(secondsSinceStart) + ".png";
}

void Screenshoter::Update() {
    const Input* input = GetEngine().FindService<Input>();
    if (input && input->GetKeyDown(Key::S)) {
        StartTask(Capture(FileName(GetEngine().Time().TimeSinceStart())));
    }
}

// The frame can be read back once it is drawn.
FrameTask Screenshoter::Capture(std::string name) {
    co_await EndOfFrame();
    Screen& screen = GetEngine().GetScreen();
    Result<Texture> shot = screen.ReadPixels(0, 0, screen.Width(), screen.Height(), TextureFormat::RGB24);
    Result<std::vector<std::uint8_t>> png =
        shot ? ParallelPngEncoder::Encode(*shot) : Result<std::vector<std::uint8_t>>(MakeError(shot.error()));
    DataDirectory& data = GetEngine().Data();
    Status written = png ? data.WriteAllBytes(name, *png) : Status(MakeError(png.error()));
    Result<std::string> path = data.Join(name);
    std::string shown = path ? *path : name;
    if (!written) {
        Log::Error("Screenshot " + shown + " not saved: " + written.error());
        co_return;
    }
    Log::Info("Screenshot " + shown);
}
