#include "menu/SlotPreviewCache.h"

#include "menu/SlotPreview.h"

#include "platform/files/DataDirectory.h"

#include <system_error>

Result<std::shared_ptr<Sprite>> SlotPreviewCache::Get(const DataDirectory& data,
                                                      const std::string& slotName) {
    Result<std::string> path = data.Join(slotName + SlotPreview::kExtension);
    std::error_code timeError, sizeError;
    const auto written =
        path ? std::filesystem::last_write_time(*path, timeError) : std::filesystem::file_time_type{};
    const std::uintmax_t bytes = path ? std::filesystem::file_size(*path, sizeError) : 0;
    const bool known = path && !timeError && !sizeError;
    if (auto found = entries.find(slotName);
        known && found != entries.end() && found->second.written == written && found->second.bytes == bytes) {
        return found->second.sprite;
    }
    entries.erase(slotName);
    Result<std::shared_ptr<Sprite>> preview = SlotPreview::Load(data, slotName);
    if (preview && known) {
        entries[slotName] = Entry{written, bytes, *preview};
    }
    return preview;
}
