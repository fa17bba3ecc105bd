/*
 * Puts one handler on SIGINT and SIGTERM that stores the signal number in a process-wide flag,
 * which caught() polls.
 */
#include "engine/platform/QuitSignals.h"

namespace eng {
namespace {

volatile std::sig_atomic_t g_caught = 0;

extern "C" void onQuitSignal(int signal) {
    if (g_caught != 0) {
        std::signal(signal, SIG_DFL);
        // The signal is blocked while its own handler runs, so the default action strikes once
        // this handler returns.
        std::raise(signal);
        return;
    }
    g_caught = signal;
}

} // namespace

QuitSignals::QuitSignals() {
    g_caught = 0;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &_previousInt);
    sigaction(SIGTERM, &action, &_previousTerm);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGINT, &_previousInt, nullptr);
    sigaction(SIGTERM, &_previousTerm, nullptr);
    g_caught = 0;
}

int QuitSignals::caught() { return g_caught; }

} // namespace eng
