#pragma once
// SIGTERM and SIGINT end the game the way the window's close button does: the frame loop sees the
// request after the frame in progress and the run ends cleanly, at any moment (also while a
// pop-up is open or during start-up). The binary installs the handlers; tests never do, so there
// the request stays false.

namespace engine {

void installQuitSignals();
// True once one of the signals has arrived; the number of the first one, or 0.
bool quitSignalled();
int quitSignalNumber();
// When the first one arrived, on the steady clock (nanoseconds since its epoch), or 0.
long long quitSignalTime();

}  // namespace engine
