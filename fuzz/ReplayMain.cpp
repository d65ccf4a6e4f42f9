// Replays a fuzz target over saved inputs without libFuzzer, so the regression inputs run in every
// test pass with any compiler. Each argument is an input file or a folder of them (taken in name
// order); a missing path or a folder without inputs fails, so a moved corpus cannot pass unnoticed.
//
// Each input runs on a thread with a small stack: a parser that recurses once per nesting level then
// overflows on an input of a few kilobytes, rather than on one of hundreds, too big to keep.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pthread.h>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// 64 KiB, against the usual 8 MiB of a main thread: still ample for parsers that loop rather than
// recurse, also under the sanitizers.
constexpr size_t kStackBytes = size_t{64} << 10;

struct Input {
    const uint8_t* data;
    size_t size;
};

void* RunTarget(void* argument) {
    const auto* input = static_cast<const Input*>(argument);
    LLVMFuzzerTestOneInput(input->data, input->size);
    return nullptr;
}

bool RunOnSmallStack(Input input) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        std::fprintf(stderr, "cannot prepare a thread for the input\n");
        return false;
    }
    pthread_t thread;
    bool started = pthread_attr_setstacksize(&attributes, kStackBytes) == 0 &&
                   pthread_create(&thread, &attributes, RunTarget, &input) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) {
        std::fprintf(stderr, "cannot start a thread for the input\n");
        return false;
    }
    return pthread_join(thread, nullptr) == 0;
}

std::vector<fs::path> InputsOf(const fs::path& path) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        return fs::is_regular_file(path, error) ? std::vector<fs::path>{path} : std::vector<fs::path>{};
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
        if (entry.is_regular_file(error)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool Replay(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    std::vector<char> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    std::printf("replaying %s (%zu bytes)\n", file.c_str(), bytes.size());
    std::fflush(stdout); // the name is out before a crash on this input
    // A copy of exactly the input's size, so reading one byte past its end is caught under ASan.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    return RunOnSmallStack(Input{input.data(), input.size()});
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <input file or folder>...\n", argv[0]);
        return 2;
    }
    int failures = 0;
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<fs::path> files = InputsOf(argv[i]);
        if (files.empty()) {
            std::fprintf(stderr, "no inputs in %s\n", argv[i]);
            ++failures;
        }
        for (const fs::path& file : files) {
            failures += Replay(file) ? 0 : 1;
            replayed += 1;
        }
    }
    std::printf("%zu inputs replayed, %d failures\n", replayed, failures);
    return failures == 0 ? 0 : 1;
}
