#include "platform/Log.h"

int main() {
    Log::Info("Avatar Maker: headless placeholder, no scene yet");
    return 0;
}
