#pragma once
// ResourceFetcher: brings in the resource files that ship apart from the app, when the resource store
// first needs one (the browser build's part pictures, served beside the page). The store owns it.

#include "platform/base/Result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ResourceFetcher {
  public:
    using Done = std::function<void(Result<std::vector<uint8_t>>)>;

    virtual ~ResourceFetcher() = default;
    // Starts bringing in `file` (its path below the resource folder, with its extension); `done` runs
    // once, later, on the frame loop's thread, with the file's bytes or why there are none.
    virtual void Fetch(const std::string& file, Done done) = 0;
};
