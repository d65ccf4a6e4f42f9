#pragma once
// SlotPreviewCache: each slot's decoded preview, kept while its file stays the same (the same size and
// modification time, to the file system's resolution), so that opening the slot window again decodes
// only the previews written since it was last open.

#include "platform/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

class DataDirectory;
class Sprite;

class SlotPreviewCache {
  public:
    // The slot's preview as SlotPreview::Load gives it, from the cache when the file is unchanged.
    Result<std::shared_ptr<Sprite>> Get(const DataDirectory& data, const std::string& slotName);
    std::size_t Size() const { return entries.size(); }

  private:
    struct Entry {
        std::filesystem::file_time_type written;
        std::uintmax_t bytes = 0;
        std::shared_ptr<Sprite> sprite;
    };
    std::map<std::string, Entry, std::less<>> entries;
};
