// Fuzzes the preference file reader: the input is written as the preference file of a fresh data
// directory and a store is opened over it. Whatever the file held, a store that then saves writes a
// file that the next store accepts whole.

#include "FuzzCheck.h"
#include "platform/base/Log.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/PreferenceStore.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Memory-backed when the system has it: every save syncs the file, which on a disk would hold the
// fuzzer to a few hundred inputs a second.
fs::path ScratchRoot() {
    std::error_code error;
    return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// One folder per fuzzing process, made for every input and removed after it (only a crash on the
// input itself leaves it behind).
class ScratchFolder {
  public:
    ScratchFolder() : path(ScratchRoot() / ("am-fuzz-preferences-" + std::to_string(getpid()))) {
        Log::SetQuiet(true); // every unusable file logs a warning
    }
    ~ScratchFolder() { Remove(); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    DataDirectory Fresh() const {
        Remove();
        Result<DataDirectory> directory = DataDirectory::Open(path.string());
        FuzzCheck(directory.ok(), "the scratch data directory opens");
        return *directory;
    }

    size_t EntryCount() const {
        std::error_code error;
        size_t count = 0;
        for (auto it = fs::directory_iterator(path, error); !error && it != fs::directory_iterator(); ++it) {
            ++count;
        }
        return count;
    }

    void Remove() const {
        std::error_code error;
        fs::remove_all(path, error);
    }

  private:
    fs::path path;
};

// The input as the preference file, a store over it that saves, and a second store that reads that.
void CheckStores(const ScratchFolder& scratch, std::span<const uint8_t> file) {
    DataDirectory directory = scratch.Fresh();
    FuzzCheck(directory.WriteAllBytes(PreferenceStore::DefaultFileName, file).ok(),
              "the input is written as the preference file");
    {
        PreferenceStore store(directory);
        store.SetInt("fuzz-marker", 7);
        FuzzCheck(store.Save().ok(), "the store saves");
    }
    size_t entries = scratch.EntryCount();
    PreferenceStore reread(directory);
    FuzzCheck(reread.GetInt("fuzz-marker", 0) == 7, "a saved value reads back");
    FuzzCheck(scratch.EntryCount() == entries, "a file the store wrote is never set aside");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScratchFolder scratch;
    CheckStores(scratch, std::span<const uint8_t>(data, size));
    scratch.Remove();
    return 0;
}
