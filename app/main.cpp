// avatar-maker: the layered avatar maker on the desktop. See CommandLine::Usage (--help) and the
// README for the modes, the options and the UI script language.

#include "app/App.h"
#include "platform/driver/CommandLine.h"

#include <SDL.h>

#include <cstdio>

int main(int argc, char** argv) {
    auto config = CommandLine::Parse(argc, argv);
    if (!config) {
        std::fprintf(stderr, "avatar-maker: %s\nTry 'avatar-maker --help'.\n", config.error().c_str());
        return CommandLine::kUsageError;
    }
    if (config->showHelp) {
        std::fputs(CommandLine::Usage("avatar-maker").c_str(), stdout);
        return 0;
    }
    int status = 0;
    {
        App app(std::move(config.value()));
        status = app.Run();
    }
    SDL_Quit();
    return status;
}
