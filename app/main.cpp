// avatar-maker: the layered avatar maker on the desktop. See AppCommandLine::Usage (--help) and the
// README for the modes, the options and the UI script language.

#include "app/App.h"
#include "app/AppCommandLine.h"
#include "platform/driver/EngineOptions.h"
#include "platform/sdl/SdlLibrary.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    auto options = AppCommandLine::Parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "avatar-maker: %s\nTry 'avatar-maker --help'.\n", options.error().c_str());
        return EngineOptions::kUsageError;
    }
    if (options->config.showHelp) {
        std::fputs(AppCommandLine::Usage("avatar-maker").c_str(), stdout);
        return 0;
    }
    int status = 0;
    {
        auto app = std::make_unique<App>(std::move(options.value()));
        status = app->Run();
        if (app->RunsInBrowser()) {
            (void)app.release(); // the browser runs its frames after main returns, until the page goes
            return status;
        }
    }
    if (const SdlLibrary* sdl = SdlLibrary::IfOpened()) {
        sdl->SDL_Quit();
    }
    return status;
}
