#include "engine/platform/QuitSignals.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <ctime>

namespace engine {
namespace {

volatile std::sig_atomic_t signalled = 0;
std::atomic<long long> arrivedAt{0};

extern "C" void onQuitSignal(int number) {
    if (signalled != 0) return;
    // clock_gettime may be called from a handler; the steady clock reads CLOCK_MONOTONIC.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    arrivedAt.store(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    signalled = number;
}

}  // namespace

void installQuitSignals() {
    // SDL would otherwise put its own handlers in place when the window opens, and those only
    // reach a loop that is pumping window events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool quitSignalled() { return signalled != 0; }

int quitSignalNumber() { return static_cast<int>(signalled); }

long long quitSignalTime() { return arrivedAt.load(); }

}  // namespace engine
