#include "app/signals.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int sig) {
    stopSignal = sig;
}

void Arm() {
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for events or a sleep returns early, so the loop sees the request.
    // SA_RESETHAND: the next signal takes the default action, so a session stuck somewhere
    // still ends on a second Ctrl+C.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

void InstallStopSignals() {
    Arm();
}

bool StopRequested() {
    return stopSignal != 0;
}

int StopSignal() {
    return int(stopSignal);
}

void ClearStopRequest() {
    stopSignal = 0;
    Arm();
}

}  // namespace app
