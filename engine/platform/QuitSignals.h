// SIGINT and SIGTERM as a request to end the run: the handler only records which signal came;
// every runtime already ends at the next frame once isQuitRequested() is true, and the exit
// status becomes 128 + the signal (130, 143). A second signal while the first is being honoured
// ends the process at once, for a run that no longer reaches its next frame.
// Owns the two signal dispositions while it lives and gives the earlier ones back after. The
// settings need no saving of their own here: the store writes every change at once.
#pragma once

#include <csignal>

namespace eng {

class QuitSignals {
public:
    // Takes over SIGINT and SIGTERM until destroyed, which also forgets the signal caught.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that asked the run in progress to end, or 0.
    static int caught();

private:
    struct sigaction _previousInt {};
    struct sigaction _previousTerm {};
};

} // namespace eng
