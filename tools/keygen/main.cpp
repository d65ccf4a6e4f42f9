// keygen: writes the `Keys` enumeration (localisation/Keys.h) from the "ru" text table, in that
// table's order. Run it from the source root after adding or moving a key in the tables.
//
//   keygen [--content DIR] [--out FILE]
//     --content  the folder holding Localization/strings-<code>.xml (default: content)
//     --out      the file to write (default: localisation/Keys.h)

#include "localisation/Local.h"
#include "platform/base/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

struct Options {
    std::filesystem::path content = "content";
    std::optional<std::filesystem::path> out;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--content" && i + 1 < argc) {
            options.content = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            options.out = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// Reads the tables straight from the content folder: the resource path plus ".xml".
TextLoader ContentLoader(const std::filesystem::path& content) {
    return [content](const std::string& path) -> std::optional<std::string> {
        std::ifstream file(content / (path + ".xml"), std::ios::binary);
        if (!file) {
            return std::nullopt;
        }
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    };
}

} // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: keygen [--content DIR] [--out FILE]\n");
        return 2;
    }
    Local table(LocalSources{ContentLoader(options->content), "Russian"});
    Status status = options->out ? table.generateKeys(*options->out) : table.generateKeys();
    return status ? 0 : 1;
}
