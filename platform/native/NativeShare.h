#pragma once
// NativeShare: the native-services SDK's share sheet: texts and pictures handed to the system,
// which lets the user send them on. The sheet calls its completion once, whatever the user did
// (shared, cancelled, or the sharing failed), on the frame loop's thread and possibly before Show
// returns. platform/native/desktop has the desktop one.

#include "platform/pictures/Texture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// How sharing ended: `shared` when the sheet did its work; `error` says what went wrong otherwise.
struct ShareResult {
    bool shared = false;
    std::string error;
};

struct ShareSheet {
    std::vector<std::string> texts;
    // Pictures to hand on as JPEG files.
    std::vector<std::shared_ptr<const Texture>> images;
    std::function<void(ShareResult)> completed;

    void AddText(std::string text) { texts.push_back(std::move(text)); }
    void AddImage(std::shared_ptr<const Texture> image) { images.push_back(std::move(image)); }
    void SetCompletion(std::function<void(ShareResult)> callback) { completed = std::move(callback); }
};

class NativeShare {
  public:
    virtual ~NativeShare() = default;
    virtual void Show(ShareSheet sheet) = 0;
};
