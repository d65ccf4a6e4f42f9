// am-content: builds the app's resources from content/ ("build CONTENT OUT") or checks a built
// resources directory ("check OUT").

#include "tools/content/ContentPipeline.h"
#include "tools/content/ResourceCheck.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

int Report(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "error: %s\n", problem.c_str());
    }
    return problems.empty() ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr, "usage: am-content build CONTENT_DIR OUTPUT_DIR\n"
                         "       am-content check RESOURCES_DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "build" && argc == 4) {
        auto start = std::chrono::steady_clock::now();
        PipelineReport report;
        int status = Report(ContentPipeline(argv[2], argv[3]).Build(report));
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("am-content: %d parts, %d part pictures, %d previews, %d other pictures in %.2f s\n",
                    report.parts, report.partPictures, report.previews, report.pictures, seconds);
        return status;
    }
    if (mode == "check" && argc == 3) {
        int status = Report(ResourceCheck::Run(argv[2]));
        if (status == 0) {
            std::printf("am-content: %s is complete\n", argv[2]);
        }
        return status;
    }
    return Usage();
}
