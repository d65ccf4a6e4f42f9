#pragma once
// QuitSignals: while one lives, an interrupt (Ctrl-C) or a termination request asks a headless run
// to quit, as closing the window does in a windowed run (where SDL's events report both), so the run
// ends through its normal shutdown: destroy hooks run and the preferences are saved. Only signals
// left to their default handling are taken, and a second one of a kind ends the process at once, as
// if nothing had taken it; the previous handling comes back when the object goes.

#include <csignal>

class QuitSignals {
  public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // True once for every signal that came since the last call.
    bool TakeRequest();

  private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM};
    bool installed[2] = {false, false};
};
