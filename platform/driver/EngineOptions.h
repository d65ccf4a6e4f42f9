#pragma once
// EngineOptions: the engine's own command-line options, which every program built on it takes:
// --help, --headless, --script, --resources, --data-dir, --screen, --dpi, --language, --region,
// --platform and --seed. A program adds them to its OptionTable beside its own options and commands.

#include "platform/driver/EngineConfig.h"
#include "platform/driver/OptionTable.h"

class EngineOptions {
  public:
    // Exit status for a command line the program cannot run.
    static constexpr int kUsageError = 2;

    // The options, reading into `config`, which must outlive the table's use.
    static void AddTo(OptionTable& table, EngineConfig& config);
};
